// Resetting a case clears only the rows of the contestants present in it, not all hundred:
// BM_ResetCaseTables/10 takes 15 ns against 85 ns for clearing every row, and the
// many-small-cases log 0.071 s against 0.077 s (on full cases 147 ns against 82 ns, which they
// never notice). It is exact because a stage writes only rows of present contestants, which
// rows_are_clear checks after every reset where asserts are live, as in the sanitizer build.
#include "case_tables.h"

#include <cstring>

namespace {

// True when every contestant's row is as a fresh CaseTables has it.
[[maybe_unused]] bool rows_are_clear(const CaseTables& tables) {
  for (int c = 0; c <= MAX_CONTESTANTS; ++c) {
    if (tables.solved_count[c] != 0 || tables.penalty_time[c] != 0) return false;
    if (tables.problem_solved[c].size() != 0) return false;
  }
  return true;
}

}  // namespace

void reset_case_tables(CaseTables& tables) {
  tables.contestant_seen.for_each([&tables](int c) {
    tables.solved_count[c] = 0;
    tables.penalty_time[c] = 0;
    tables.problem_solved[c].clear();
  });
  tables.contestant_seen.clear();
  tables.submission_count = 0;
  assert(rows_are_clear(tables) && "a stage wrote the row of an absent contestant");
}

void fill_standings_slots(CaseTables& tables) {
  // Every slot, occupied or not, as one copy: cheaper than visiting the occupied ones, whose
  // number the loop over them cannot foresee.
  static constexpr auto OWN_CONTESTANT = [] {
    std::array<std::int8_t, MAX_CONTESTANTS + 1> own{};
    for (int k = 1; k <= MAX_CONTESTANTS; ++k) own[k] = static_cast<std::int8_t>(k);
    return own;
  }();
  // A copy of bytes: GCC makes the assignment of the array a string store that clears it first,
  // which takes longer to start than these few moves.
  std::memcpy(tables.slot_contestant.data(), OWN_CONTESTANT.data(), sizeof OWN_CONTESTANT);
}
