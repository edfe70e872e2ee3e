#!/usr/bin/env bash
# The source tree's files, NUL-separated, relative to it: in a git checkout whose top this is, the
# files git tracks; elsewhere (an unpacked release tarball), every file but the build folders'.
# Usage: tests/source_files.sh [SOURCE_DIR]   (make dist and tests/source_tree_test.sh use it)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if [ -z "$(git rev-parse --show-prefix 2>/dev/null || echo outside)" ]; then
  git ls-files -z
else
  find . -path './build*' -prune -o -type f -print0 | sed -z 's|^\./||'
fi
