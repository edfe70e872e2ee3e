#!/usr/bin/env bash
# Installing and removing, as a packager or a user does: `make install` into a staging folder
# and `make uninstall` out of it, then the Debian package's contents, and installing and
# removing it in a scratch dpkg root. Run from the project's root after `make package`.
# Usage: tests/package_test.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

expected=$'1 2 66\n3 1 11\n\n5 0 0'
sample() { printf '2\n\n1 1 10 I\n3 1 11 C\n1 2 19 C\n1 1 27 C\n\n5 1 3 E\n' | "$1"; }

# A staged install and its removal.
stage="$tmp/stage"
make --no-print-directory install BUILD_DIR="$build" DESTDIR="$stage" PREFIX=/opt/sb >/dev/null
check "install puts the program below DESTDIR and PREFIX" test -x "$stage/opt/sb/bin/scoreboard"
check "install puts the man page in place" test -f "$stage/opt/sb/share/man/man1/scoreboard.1.gz"
check "install puts the licence in place" test -f "$stage/opt/sb/share/doc/scoreboard/copyright"
check "the installed program works" test "$(sample "$stage/opt/sb/bin/scoreboard")" = "$expected"
make --no-print-directory uninstall BUILD_DIR="$build" >/dev/null
check "uninstall removes every file it installed" test -z "$(find "$stage" -type f 2>/dev/null)"
check "uninstall removes every folder the install created" test ! -e "$stage"

# Into a folder that holds other files: those and their folders stay.
prefix="$tmp/prefix"
mkdir -p "$prefix/bin" "$prefix/share/man/man1"
touch "$prefix/bin/other" "$prefix/share/man/man1/other.1"
make --no-print-directory install BUILD_DIR="$build" PREFIX="$prefix" >/dev/null
make --no-print-directory uninstall BUILD_DIR="$build" >/dev/null
check "uninstall leaves the files that were there" \
  test -f "$prefix/bin/other" -a -f "$prefix/share/man/man1/other.1"
check "uninstall leaves no folder the install created" \
  test "$(find "$prefix" | sort | tr '\n' ' ')" = \
  "$prefix $prefix/bin $prefix/bin/other $prefix/share $prefix/share/man $prefix/share/man/man1 $prefix/share/man/man1/other.1 "

# The package.
version=$(sed -n 's/^project(scoreboard VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$build/scoreboard_${version}_$(dpkg --print-architecture).deb"
check "the package is named by version and architecture" test -f "$deb"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/scoreboard ./usr/share/man/man1/scoreboard.1.gz \
  ./usr/share/doc/scoreboard/copyright ./usr/share/doc/scoreboard/changelog.gz; do
  check "the package holds $path" grep -q " $path\$" <<<"$contents"
done
check "the package names a maintainer with an address" \
  grep -q -E '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' <<<"$(dpkg-deb -f "$deb" Maintainer)"
check "the package has a section" test "$(dpkg-deb -f "$deb" Section)" = utils
check "the man page carries the version" \
  grep -q "\"scoreboard $version\"" \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/scoreboard.1.gz | gzip -dc)
check "the changelog names the version" \
  grep -q "^scoreboard ($version)" \
  <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/scoreboard/changelog.gz | gzip -dc)
# As Debian's own tools judge a package: no error, no warning.
lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' >"$tmp/lintian" || true
check "lintian finds no error or warning in the package" test ! -s "$tmp/lintian"
[ -s "$tmp/lintian" ] && cat "$tmp/lintian"

# Installed and removed in a scratch root of its own, with a dpkg database of its own.
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch root has no libc package recorded, so the package's dependency is not checked.
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null -i "$deb" >/dev/null 2>"$tmp/dpkg.err" || cat "$tmp/dpkg.err"
check "dpkg installs the program" test -x "$root/usr/bin/scoreboard"
check "the packaged program works" test "$(sample "$root/usr/bin/scoreboard")" = "$expected"
check "dpkg records the package" \
  grep -q '^Status: install ok installed' "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null -r scoreboard >/dev/null
check "dpkg removes the program" test ! -e "$root/usr/bin/scoreboard"
check "dpkg removes the man page" test ! -e "$root/usr/share/man/man1/scoreboard.1.gz"

# make install, make package, the package installed, make uninstall, all in one root: the
# uninstall removes what make install put there, and leaves the package's files alone (cpack
# writes its own list of installed files into the build folder).
root="$tmp/both"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
make --no-print-directory install BUILD_DIR="$build" DESTDIR="$root" PREFIX=/usr/local >/dev/null
(cd "$build" && cpack >/dev/null 2>&1)
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null -i "$deb" >/dev/null 2>"$tmp/dpkg.err" || cat "$tmp/dpkg.err"
make --no-print-directory uninstall BUILD_DIR="$build" >/dev/null
check "uninstall after a package removes the make install copy" \
  test ! -e "$root/usr/local/bin/scoreboard" -a ! -e "$root/usr/local"
check "uninstall after a package leaves the package's files" \
  test -x "$root/usr/bin/scoreboard" -a -f "$root/usr/share/man/man1/scoreboard.1.gz" \
  -a -f "$root/usr/share/doc/scoreboard/copyright"


finish "package: "
