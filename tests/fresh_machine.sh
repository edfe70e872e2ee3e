#!/usr/bin/env bash
# A stranger's first hour, tried: in a freshly bootstrapped minimal Debian (bash and apt, nothing
# else) of the release given, the README's install line, then `make run` and `make test`, then
# `.ci/run`, each with no other step. Needs root and debootstrap; takes a while and downloads a
# system, so CI does not run it.
# Usage: tests/fresh_machine.sh [RELEASE [ROOT]]   (RELEASE: bookworm (the default) or trixie;
# ROOT: a folder to bootstrap into, made if missing, by default build-fresh-RELEASE)
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-bookworm}
root=${2:-build-fresh-$release}
[ -e "$root/etc/debian_version" ] || debootstrap --variant=minbase "$release" "$root"
root=$(cd "$root" && pwd)

# The committed tree, as a clean clone has it.
rm -rf "$root/work/scoreboard"
mkdir -p "$root/work/scoreboard"
git archive HEAD | tar -x -C "$root/work/scoreboard"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT

# The install line from the README, as root runs it (a minimal system has no sudo), answering
# apt's question as a person would.
install_line=$(grep -m1 '^sudo apt-get ' README.md | sed 's/sudo //g')
echo 'APT::Get::Assume-Yes "true";' >"$root/etc/apt/apt.conf.d/90assume-yes"
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 "$@"
}
echo "== $install_line"
in_root bash -c "export DEBIAN_FRONTEND=noninteractive; $install_line"
echo "== make run"
in_root bash -c 'cd /work/scoreboard && make run'
echo "== make test"
in_root bash -c 'cd /work/scoreboard && make test'
echo "== .ci/run"
in_root bash -c 'cd /work/scoreboard && CI=true bash .ci/run </dev/null'
echo "fresh machine ($release): 4 passed, 0 failed"
