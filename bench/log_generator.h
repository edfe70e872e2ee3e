// The random judge logs of the benchmarks: the same text for the same seed, on any machine.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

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

// Appends one contest's log as a judge writes it, `lines` lines without the closing blank line:
// in time order over five hours (minutes 0..299), by contestants 1..100 on problems 1..9 drawn
// at random. An attempt is rejected ("I") two times in three, accepted ("C") one time in four,
// and otherwise neutral ("E", as a compile error); a problem once solved gets no more attempts
// from that contestant (another pair is drawn), so rejections come before an acceptance.
inline void append_judge_case(std::string& text, int lines, std::mt19937_64& random) {
  std::uniform_int_distribution<int> contestant(1, 100);
  std::uniform_int_distribution<int> problem(1, 9);
  std::uniform_int_distribution<int> minute(0, 299);
  std::uniform_int_distribution<int> roll(0, 11);
  std::vector<int> times(static_cast<std::size_t>(lines));
  for (int& t : times) t = minute(random);
  std::sort(times.begin(), times.end());
  std::array<std::array<bool, 10>, 101> solved{};
  for (const int t : times) {
    int c = contestant(random);
    int p = problem(random);
    for (int tries = 0; tries < 100 && solved[c][p]; ++tries) {
      c = contestant(random);
      p = problem(random);
    }
    const int r = roll(random);
    const char verdict = r < 8 ? 'I' : r < 11 ? 'C' : 'E';
    solved[c][p] = solved[c][p] || verdict == 'C';
    text += std::to_string(c) + ' ' + std::to_string(p) + ' ' + std::to_string(t) + ' ' + verdict +
            '\n';
  }
}
