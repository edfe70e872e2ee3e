#!/usr/bin/env bash
# `make bench`: times scoreboard against `wc -l` on generated logs, then the stages one by one.
# Usage: bench/run.sh [BUILD_DIR [FALLBACK_DIR]]   (BUILD_DIR must have SCOREBOARD_BENCH=ON; the
# program in FALLBACK_DIR, built with the portable code alone, is timed beside it)
set -euo pipefail
build=${1:-build-bench}
fallback=${2:-}
runs=${RUNS:-11}
data="$build/bench-data"
mkdir -p "$data"

for shape in worst small one-line judge bytes:1000000 bytes:100000000 long-line:50000000 no-newline:50000000; do
  log="$data/${shape/:/-}.log"
  [ -s "$log" ] || "$build/make_logs" "$shape" "$log"
done
printf '10000000\n' >"$data/count-only.log"

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
echo "each figure: the median of $runs rounds, each of wc -l and then every build on the same file;"
echo "a ratio is the median of the rounds' ratios to wc -l"
echo
row() {  # row LABEL LOG: the program, and the portable build beside it in the same rounds
  if [ -n "$fallback" ]; then
    "$build/time_filter" "$runs" "$2" "$build/scoreboard" "$fallback/scoreboard" |
      paste -d '' <(printf '%-44s \n%-44s \n' "$1" "  the same, portable code alone") -
  else
    printf '%-44s ' "$1"
    "$build/time_filter" "$runs" "$2" "$build/scoreboard"
  fi
}
row "worst: 2000 cases x 1000 lines" "$data/worst.log"
row "many small: 200000 cases x 10 lines" "$data/small.log"
row "one line: 200000 cases x 1 line" "$data/one-line.log"
row "as judges write: 2000 cases x 200-1000 lines" "$data/judge.log"
row "memory check: 1 MB of full cases" "$data/bytes-1000000.log"
row "memory check: 100 MB of full cases" "$data/bytes-100000000.log"
row "a 50 MB line inside a case" "$data/long-line-50000000.log"
row "50 MB without a newline" "$data/no-newline-50000000.log"
row "count 10000000, no cases" "$data/count-only.log"
echo
# Instructions do not drift with the machine's load, as times do: the figure to compare builds by.
if command -v valgrind >/dev/null; then
  echo "instructions (valgrind --tool=callgrind):"
  for program in "$build/scoreboard" ${fallback:+"$fallback/scoreboard"}; do
    for shape in worst small one-line judge; do
      count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" \
        <"$data/$shape.log" 2>&1 >/dev/null | sed -n 's/.*refs: *//p')
      printf '  %-40s %-6s %s\n' "$program" "$shape" "$count"
    done
  done
  echo
fi
"$build/stages_bench" --benchmark_min_time=0.2
