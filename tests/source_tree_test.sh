#!/usr/bin/env bash
# The source tree holds sources only: no tracked file (outside a git checkout, no file but the
# build folders') holds an absolute path of the machine it was made on, as a committed build log
# or generated file would: the tree's own folder, or the home folder.
# Usage: tests/source_tree_test.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
. tests/checks.sh
source_dir=$(pwd -P)

list_files() {
  if [ -z "$(git rev-parse --show-prefix 2>/dev/null || echo outside)" ]; then
    git ls-files -z
  else
    find . -path './build*' -prune -o -type f -print0
  fi
}

holds() {  # holds TEXT: the files that hold TEXT
  list_files | xargs -0 grep -l -F -e "$1" -- 2>/dev/null || true
}

check "no file holds the source folder's path ($source_dir)" test -z "$(holds "$source_dir/")"
if [ -n "${HOME:-}" ] && [ "$HOME" != / ]; then
  check "no file holds the home folder's path ($HOME)" test -z "$(holds "$HOME/")"
fi
found=$(holds "$source_dir/")
[ -z "$found" ] || echo "$found"
finish "source tree: "
