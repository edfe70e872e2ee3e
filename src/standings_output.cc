#include "standings_output.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace {

// The head "contestant solved " of every line the standings can have, by
// contestant * SOLVED_COUNTS + solved.
static_assert(MAX_CONTESTANTS < 1000 && MAX_PROBLEMS < 100, "the counts fit a line's head");
constexpr std::size_t SOLVED_COUNTS = MAX_PROBLEMS + 1;
constexpr auto HEADS = [] {
  std::array<TextOutput::LineHead, (MAX_CONTESTANTS + 1) * SOLVED_COUNTS> heads{};
  for (std::uint32_t c = 0; c <= MAX_CONTESTANTS; ++c) {
    for (std::uint32_t s = 0; s < SOLVED_COUNTS; ++s) {
      heads[c * SOLVED_COUNTS + s] = TextOutput::line_head(c, s);
    }
  }
  return heads;
}();

}  // namespace

void print_standings(TextOutput& output, const CaseTables& tables) {
  static_assert(MAX_CONTESTANTS <= UINT8_MAX && MAX_PROBLEMS <= UINT8_MAX);
  {
    TextOutput::Lines lines(output, MAX_CONTESTANTS);
    tables.contestant_seen.for_each([&](int k) {
      // Both small counts as 8-bit values, so that the compiler sees they need no range check
      // before the table of heads. slot_contestant is written as a number, not as a character.
      assert(tables.slot_contestant[k] >= 1 && tables.solved_count[k] >= 0 &&
             tables.solved_count[k] <= MAX_PROBLEMS);
      const auto contestant = static_cast<std::uint8_t>(tables.slot_contestant[k]);
      const auto solved = static_cast<std::uint8_t>(tables.solved_count[k]);
      lines.put_line(HEADS[contestant * SOLVED_COUNTS + solved], tables.penalty_time[k]);
    });
  }
  output.put_char('\n');
}
