// The random judge logs of the benchmarks: the same text for the same seed, on any machine.
#pragma once

#include <cstddef>
#include <random>
#include <string>

// Verdicts as a judge hands them out: mostly rejected and accepted, some neutral.
inline constexpr char BENCH_VERDICTS[] = "CCCCCIIIIIIIIIIEEX";

// Appends `lines` random submission lines (contestants 1..100, problems 1..9, times 0..300),
// one case's log without its closing blank line.
inline void append_random_case(std::string& text, int lines, std::mt19937_64& random) {
  std::uniform_int_distribution<int> contestant(1, 100);
  std::uniform_int_distribution<int> problem(1, 9);
  std::uniform_int_distribution<int> time(0, 300);
  std::uniform_int_distribution<std::size_t> verdict(0, sizeof BENCH_VERDICTS - 2);
  for (int i = 0; i < lines; ++i) {
    // Drawn one by one, in this order, so that a seed always gives the same lines.
    const int c = contestant(random);
    const int p = problem(random);
    const int t = time(random);
    text += std::to_string(c) + ' ' + std::to_string(p) + ' ' + std::to_string(t) + ' ' +
            BENCH_VERDICTS[verdict(random)] + '\n';
  }
}
