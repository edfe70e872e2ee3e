#!/usr/bin/env bash
# `make test-cross`: the portable code on other CPUs. For each architecture given (default:
# aarch64 and s390x, which is big-endian), builds the program and the test suite with Debian's
# cross compiler, then runs, under qemu-user-static, the whole suite (but the terminal test,
# whose child process the emulator cannot start), every tests/cases run and the process tests.
# Needs g++-ARCH-linux-gnu, qemu-user-static and libgtest-dev:DEBIAN_ARCH (.ci/run installs them).
# Usage: tests/cross_test.sh [ARCH...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
status=0
archs=("$@")
((${#archs[@]} > 0)) || archs=(aarch64 s390x)

for arch in "${archs[@]}"; do
  triple=$arch-linux-gnu
  root=/usr/$triple
  build=build-cross-$arch
  echo "== $arch"
  for tool in "$triple-g++" "qemu-$arch-static"; do
    command -v "$tool" >/dev/null || { echo "missing $tool: see .ci/run for the packages"; exit 1; }
  done
  emulator="qemu-$arch-static;-L;$root"
  mkdir -p "$build"
  log=$build/cross-build.log  # inside the build folder, which no commit takes
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DSCOREBOARD_WERROR=ON \
    -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$arch" \
    -DCMAKE_CXX_COMPILER="$triple-g++" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DCMAKE_FIND_ROOT_PATH="$root" -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER \
    -DCMAKE_LIBRARY_ARCHITECTURE="$triple" >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
  cmake --build "$build" -j "$jobs" --target tests >>"$log" 2>&1 ||
    { tail -n 40 "$log"; exit 1; }
  # The program under the emulator, for the shell tests.
  printf '#!/bin/sh\nexec qemu-%s-static -L %s "%s/scoreboard" "$@"\n' \
    "$arch" "$root" "$PWD/$build" >"$build/emulated-scoreboard"
  chmod +x "$build/emulated-scoreboard"

  (cd "$build" && ctest --output-on-failure -j "$jobs" -E '(^|/)Terminal\.|^cli$') || status=1
  bash tests/cli_test.sh "$build/emulated-scoreboard" examples/sample.log || status=1
  cases_failed=0
  for input in tests/cases/*.in; do
    if ! "$build/emulated-scoreboard" <"$input" | cmp -s - "${input%.in}.out"; then
      echo "FAILED: $arch: $input"
      cases_failed=$((cases_failed + 1))
    fi
  done
  echo "$arch cases: $(($(ls tests/cases/*.in | wc -l) - cases_failed)) passed, $cases_failed failed"
  ((cases_failed == 0)) || status=1
done
exit "$status"
