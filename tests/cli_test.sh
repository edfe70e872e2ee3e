#!/bin/sh
# The built program as a process: arguments ignored, exit status, failures of its streams.
# Usage: cli_test.sh SCOREBOARD SAMPLE_LOG
set -u
bin=$1
log=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

check() {  # check NAME CONDITION...
  name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

"$bin" <"$log" >"$tmp/plain.out" 2>"$tmp/plain.err"
check "a clean run exits 0" test $? -eq 0
check "a clean run writes standings" test -s "$tmp/plain.out"
check "a clean run says nothing on standard error" test ! -s "$tmp/plain.err"

"$bin" --help -x extra <"$log" >"$tmp/args.out" 2>"$tmp/args.err"
check "arguments do not change the exit status" test $? -eq 0
check "arguments do not change the output" cmp -s "$tmp/plain.out" "$tmp/args.out"

printf 'garbage\nmore garbage\n' | "$bin" >"$tmp/garbage.out" 2>"$tmp/garbage.err"
check "malformed input exits 0" test $? -eq 0
check "malformed input writes nothing" test ! -s "$tmp/garbage.out"
check "malformed input says nothing" test ! -s "$tmp/garbage.err"

if [ -w /dev/full ]; then
  "$bin" <"$log" >/dev/full 2>"$tmp/full.err"
  check "a full device exits 1" test $? -eq 1
  check "a full device is reported" grep -q '^scoreboard: cannot write standard output: ' "$tmp/full.err"
fi

"$bin" <"$tmp" >"$tmp/dir.out" 2>"$tmp/dir.err"
check "a directory as input exits 1" test $? -eq 1
check "a directory as input is reported" grep -q '^scoreboard: cannot read standard input: ' "$tmp/dir.err"

echo "$passed passed, $failed failed"
test "$failed" -eq 0
