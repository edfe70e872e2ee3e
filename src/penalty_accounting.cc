#include "penalty_accounting.h"

#include <algorithm>

namespace {

// The strict weak order that order_submissions sorts by.
bool goes_before(const Submission& a, const Submission& b) {
  if (a.contestant != b.contestant) return a.contestant < b.contestant;
  if (a.problem != b.problem) return a.problem < b.problem;
  if (a.time != b.time) return a.time < b.time;
  return a.verdict == ACCEPTED && b.verdict != ACCEPTED;
}

}  // namespace

void order_submissions(CaseTables& tables) {
  const auto first = tables.submissions.begin() + 1;
  std::sort(first, first + tables.submission_count, goes_before);
}

void accumulate_penalties(CaseTables& tables) {
  const auto& entries = tables.submissions;
  const int count = tables.submission_count;
  int i = 1;
  while (i <= count) {
    // Entries i .. run_end - 1 are one contestant's entries on one problem, earliest first.
    const int c = entries[i].contestant;
    const int p = entries[i].problem;
    int run_end = i + 1;
    while (run_end <= count && entries[run_end].contestant == c && entries[run_end].problem == p) {
      ++run_end;
    }
    if (tables.problem_solved[c][p] != 0) {
      std::int64_t rejected = 0;
      int k = i;
      for (; k < run_end && entries[k].verdict != ACCEPTED; ++k) {
        if (entries[k].verdict == REJECTED) ++rejected;
      }
      if (k < run_end) tables.penalty_time[c] += entries[k].time + REJECT_PENALTY * rejected;
    }
    i = run_end;
  }
}
