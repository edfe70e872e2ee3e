#!/usr/bin/env bash
# The built program as a process: arguments ignored, exit status, failures of its streams.
# Usage: cli_test.sh SCOREBOARD SAMPLE_LOG
set -u
bin=$1
log=$2
# shellcheck source=checks.sh
. "$(dirname "$0")/checks.sh"

"$bin" <"$log" >"$tmp/plain.out" 2>"$tmp/plain.err"
check "a clean run exits 0" test $? -eq 0
check "a clean run writes standings" test -s "$tmp/plain.out"
check "a clean run says nothing on standard error" test ! -s "$tmp/plain.err"

# Arguments change nothing but a note on standard error, so that a file name given by mistake
# does not go unnoticed.
note='scoreboard: arguments are ignored; the judge log is read from standard input (scoreboard < LOG)'
for args in "contest.log" "--help -x extra"; do
  # shellcheck disable=SC2086 # the words are the arguments
  "$bin" $args <"$log" >"$tmp/args.out" 2>"$tmp/args.err"
  check "arguments ($args) do not change the exit status" test $? -eq 0
  check "arguments ($args) do not change the output" cmp -s "$tmp/plain.out" "$tmp/args.out"
  check "arguments ($args) are noted once on standard error" test "$(cat "$tmp/args.err")" = "$note"
done
printf '1\n\n1 1 1 C\n' | "$bin" extra >"$tmp/args-small.out" 2>/dev/null
check "arguments leave the standings alone" test "$(cat "$tmp/args-small.out")" = "1 1 1"

# A byte order mark before the count gives the same standings as without it.
{ printf '\357\273\277'; cat "$log"; } | "$bin" >"$tmp/bom.out"
check "a byte order mark changes nothing" cmp -s "$tmp/plain.out" "$tmp/bom.out"

# No count: the run ends at once rather than reading an endless input.
timeout 10 "$bin" </dev/zero >"$tmp/zero.out" 2>"$tmp/zero.err"
check "endless input without a count ends at once with status 0" test $? -eq 0
check "endless input without a count writes nothing" test ! -s "$tmp/zero.out"
yes -- -1 | timeout 10 "$bin" >"$tmp/negative.out"
check "a negative count ends at once" test "${PIPESTATUS[1]}" -eq 0

printf 'garbage\nmore garbage\n' | "$bin" >"$tmp/garbage.out" 2>"$tmp/garbage.err"
check "malformed input exits 0" test $? -eq 0
check "malformed input writes nothing" test ! -s "$tmp/garbage.out"
check "malformed input says nothing" test ! -s "$tmp/garbage.err"

if [ -w /dev/full ]; then
  "$bin" <"$log" >/dev/full 2>"$tmp/full.err"
  check "a full device exits 1" test $? -eq 1
  check "a full device is reported" grep -q '^scoreboard: cannot write standard output: ' "$tmp/full.err"
fi

# Enough standings to fill several output blocks, so that a full device fails mid-output.
{
  echo 20000
  echo
  for ((c = 0; c < 20000; ++c)); do printf '%d 1 %d C\n\n' $((c % 100 + 1)) $c; done
} >"$tmp/long.log"
if [ -w /dev/full ]; then
  "$bin" <"$tmp/long.log" >/dev/full 2>"$tmp/full-long.err"
  check "a device that fills mid-output exits 1" test $? -eq 1
  check "a device that fills mid-output is reported once" \
    test "$(grep -c '^scoreboard: cannot write standard output: No space left on device$' "$tmp/full-long.err")" -eq 1
fi

# The smallest output, one byte, written through the real stream.
printf '1\n' | "$bin" >"$tmp/one-byte.out" 2>"$tmp/one-byte.err"
check "a one-byte output exits 0" test $? -eq 0
check "a one-byte output is its empty line" test "$(od -An -c "$tmp/one-byte.out" | tr -d ' ')" = '\n'
check "a one-byte output says nothing" test ! -s "$tmp/one-byte.err"

# A failed write ends the run at once, however much input is still to come.
if [ -w /dev/full ]; then
  { printf '2147483647\n\n'; yes $'1 1 1 C\n'; } | timeout 20 "$bin" >/dev/full 2>"$tmp/endless.err"
  check "endless cases to a full device end at once with status 1" test "${PIPESTATUS[1]}" -eq 1
  check "endless cases to a full device are reported" \
    grep -q '^scoreboard: cannot write standard output: No space left on device$' "$tmp/endless.err"
fi

"$bin" <&- >"$tmp/closed-in.out" 2>"$tmp/closed-in.err"
check "a closed standard input exits 1" test $? -eq 1
check "a closed standard input is reported" grep -q '^scoreboard: cannot read standard input: ' "$tmp/closed-in.err"

"$bin" <"$log" >&- 2>"$tmp/closed-out.err"
check "a closed standard output exits 1" test $? -eq 1
check "a closed standard output is reported" grep -q '^scoreboard: cannot write standard output: ' "$tmp/closed-out.err"

# A reader that stops early ends the filter by SIGPIPE, as it ends any filter.
"$bin" <"$tmp/long.log" 2>"$tmp/pipe.err" | head -c 10 >"$tmp/pipe.out"
status=${PIPESTATUS[0]}
check "a closed pipe ends the program by SIGPIPE" test "$status" -eq $((128 + 13))
check "a closed pipe says nothing" test ! -s "$tmp/pipe.err"

# The largest count streams its empty lines; the reader takes a start and stops reading.
printf '2147483647\n\n1 1 1 C\n' >"$tmp/huge-count.log"
timeout 20 "$bin" <"$tmp/huge-count.log" | head -c 1000000 >"$tmp/huge-count.out"
status=${PIPESTATUS[0]}
check "the largest count streams until the reader stops" test "$status" -eq $((128 + 13))
check "the largest count starts with the case" test "$(head -c 7 "$tmp/huge-count.out")" = "$(printf '1 1 1\n\n')"
check "the largest count goes on with empty lines" \
  test "$(tail -c +8 "$tmp/huge-count.out" | tr -d '\n' | wc -c)" -eq 0
check "the largest count writes what the reader takes" test "$(wc -c <"$tmp/huge-count.out")" -eq 1000000

"$bin" <"$tmp" >"$tmp/dir.out" 2>"$tmp/dir.err"
check "a directory as input exits 1" test $? -eq 1
check "a directory as input is reported" grep -q '^scoreboard: cannot read standard input: ' "$tmp/dir.err"

finish ""
