// Hot, for small cases, which walk their contestants five times (solved counts, ranking twice,
// printing, reset). Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, Tables): a flag per contestant, every walk over all
// hundred, every reset clearing every row.
// Here: the flags are bits; make_list lists the present ones once a case, and the walks go down
// that list, in the same ascending order. A reset clears only the rows of the present
// contestants, which is exact because a stage writes only those rows: rows_are_clear checks it
// after every reset where asserts are live.
// Tests: ContestantSet.*, the whole suite. Bench: stages_bench BM_ReadSubmissions (reading lists
// the contestants), BM_ResetCaseTables.
#include "case_tables.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Writes the members of `words` to `list` in ascending order and returns how many there are.
int list_members(const ContestantSet::Words& words, std::uint8_t* list) {
  int count = 0;
  for (unsigned w = 0; w < words.size(); ++w) {
    for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
      list[count++] =
          static_cast<std::uint8_t>(w * 64 + static_cast<unsigned>(std::countr_zero(bits)));
    }
  }
  return count;
}

// True when every contestant's row is as a fresh CaseTables has it.
[[maybe_unused]] bool rows_are_clear(const CaseTables& tables) {
  for (int c = 0; c <= MAX_CONTESTANTS; ++c) {
    if (tables.solved_count[c] != 0 || tables.penalty_time[c] != 0) return false;
    if (tables.problem_solved[c].size() != 0) return false;
  }
  return true;
}

}  // namespace

void ContestantSet::make_list() {
  listed_count_ = list_members(bits_, list_.data());
#ifndef NDEBUG
  listed_ = true;
#endif
}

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
