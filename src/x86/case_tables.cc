// x86-64 kernel of ContestantSet::make_list (stage_kernels.h). The portable form takes the two
// words one loop each; where a case has contestants in both, each loop ends after a count that
// follows no pattern, and the branch that ends it is mispredicted. This form walks both words in
// one loop, whose end follows the case's count alone, moving on to the second word with
// conditional moves; it lists the same bits in the same ascending order.
// Tests: ContestantSet.WalksInAscendingOrder on every table (each word alone, both, each border).
// Bench: stages_bench BM_ResetCaseTables, and the many-small-cases log.
#include <bit>
#include <cstdint>

#include "x86/kernels.h"

int list_members_x86_64(const ContestantSet::Words& words, std::uint8_t* list) {
  int count = 0;
  // The word being walked, the one after it (0 once that is taken) and the number of its bit 0.
  std::uint64_t word = words[0];
  std::uint64_t next = words[1];
  std::uint64_t first = 0;
  if (word == 0) {  // once a case, and predictable enough: most cases have a contestant below 64
    word = next;
    next = 0;
    first = 64;
  }
  while (word != 0) {  // NOLINT(bugprone-infinite-loop): the asm moves word on
    list[count++] =
        static_cast<std::uint8_t>(first + static_cast<unsigned>(std::countr_zero(word)));
    // The lowest bit cleared; when that empties the word, the next one takes its place. GCC 12
    // makes a branch of this as a choice, and more instructions than the portable walk of it as
    // masks, so it is written out.
    const std::uint64_t below = word - 1, none = 0, second = 64;
    asm("andq %[below], %[word]\n\t"
        "cmovzq %[next], %[word]\n\t"
        "cmovzq %[none], %[next]\n\t"
        "cmovzq %[second], %[first]"
        : [word] "+&r"(word), [next] "+&r"(next), [first] "+&r"(first)
        : [below] "r"(below), [none] "r"(none), [second] "r"(second)
        : "cc");
  }
  return count;
}
