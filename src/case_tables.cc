// Hot: a small case is walked in contestant order five times (solved counts, ranking twice,
// printing, reset), and the listing for those walks, reset and slot filling are about a tenth of
// its instructions.
//
// Resetting a case clears only the rows of the contestants present in it, not all hundred:
// BM_ResetCaseTables/10 takes 15 ns against 85 ns for clearing every row, and the
// many-small-cases log 0.071 s against 0.077 s (on full cases 147 ns against 82 ns, which they
// never notice); clearing every row with 16-byte stores made that log 28 % slower. It is exact
// because a stage writes only rows of present contestants, which rows_are_clear checks after
// every reset where asserts are live, as in the sanitizer build.
//
// The plain walk over the present contestants takes the set's two words one loop each. Where a
// case has contestants in both, each loop ends after a number of them that follows no pattern,
// and the branch that ends it is mispredicted. Instead the first walk lists them in one loop
// over both words, whose end follows the case's count alone, moving on to the second word with
// conditional moves; the walks after it go down the list, in the same ascending order. Guarded
// by ContestantSet.WalksInAscendingOrder (either word alone, both, each border, everyone, each
// set marked after a clear) and the whole suite, which CI also runs on the portable walk (make
// test-fallback). The many-small-cases log takes 4 % less time (alternating runs; the worst
// shape unchanged): before, it took 5 % longer than the same log with every contestant moved
// into one word, and now as long.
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

void ContestantSet::make_list() const {
  int count = 0;
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
  // The word being walked, the one after it (0 once that is taken) and the number of its bit 0.
  std::uint64_t word = bits_[0];
  std::uint64_t next = bits_[1];
  std::uint64_t first = 0;
  if (word == 0) {  // once a case, and predictable enough: most cases have a contestant below 64
    word = next;
    next = 0;
    first = 64;
  }
  while (word != 0) {  // NOLINT(bugprone-infinite-loop): the asm moves word on
    list_[static_cast<std::size_t>(count++)] =
        static_cast<std::uint8_t>(first + static_cast<unsigned>(std::countr_zero(word)));
    // The lowest bit cleared; when that empties the word, the next one takes its place. GCC 12
    // made a branch of this as a choice, and 17 instructions a contestant of it as masks (1 %
    // slower than the plain walk), so it is written out.
    const std::uint64_t below = word - 1, none = 0, second = 64;
    asm("andq %[below], %[word]\n\t"
        "cmovzq %[next], %[word]\n\t"
        "cmovzq %[none], %[next]\n\t"
        "cmovzq %[second], %[first]"
        : [word] "+&r"(word), [next] "+&r"(next), [first] "+&r"(first)
        : [below] "r"(below), [none] "r"(none), [second] "r"(second)
        : "cc");
  }
#else
  for (unsigned w = 0; w < bits_.size(); ++w) {
    for (std::uint64_t bits = bits_[w]; bits != 0; bits &= bits - 1) {
      list_[static_cast<std::size_t>(count++)] =
          static_cast<std::uint8_t>(w * 64 + static_cast<unsigned>(std::countr_zero(bits)));
    }
  }
#endif
  listed_count_ = count;
  listed_ = true;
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
