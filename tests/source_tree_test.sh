#!/usr/bin/env bash
# The source tree holds sources only: none of its files (tests/source_files.sh) holds an absolute
# path of the machine it was made on, as a committed build log or generated file would: the
# tree's own folder, or the home folder.
# Usage: tests/source_tree_test.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
. tests/checks.sh

tests/source_files.sh >"$tmp/files"  # a failed listing fails the test
no_file_holds() {  # no_file_holds TEXT: true when no file holds TEXT; names those that do
  local found
  found=$(xargs -0 grep -l -F -e "$1" -- <"$tmp/files" || true)
  [ -z "$found" ] || echo "$found"
  [ -z "$found" ]
}

source_dir=$(pwd -P)
check "no file holds the source folder's path ($source_dir)" no_file_holds "$source_dir/"
if [ -n "${HOME:-}" ] && [ "$HOME" != / ]; then
  check "no file holds the home folder's path ($HOME)" no_file_holds "$HOME/"
fi
finish "source tree: "
