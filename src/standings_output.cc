#include "standings_output.h"

#include <cassert>
#include <cstdint>

void print_standings(TextOutput& output, const CaseTables& tables) {
  static_assert(MAX_CONTESTANTS <= UINT8_MAX && MAX_PROBLEMS <= UINT8_MAX);
  {
    TextOutput::Lines lines(output, MAX_CONTESTANTS);
    tables.contestant_seen.for_each([&](int k) {
      // Both small counts as 8-bit values, so that the compiler sees they need no range check
      // before the table of small numbers. slot_contestant is written as a number, not as a
      // character.
      assert(tables.slot_contestant[k] >= 1 && tables.solved_count[k] >= 0 &&
             tables.solved_count[k] <= MAX_PROBLEMS);
      lines.put_line(static_cast<std::uint8_t>(tables.slot_contestant[k]),
                     static_cast<std::uint8_t>(tables.solved_count[k]), tables.penalty_time[k]);
    });
  }
  output.put_char('\n');
}
