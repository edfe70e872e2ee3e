#include "standings_output.h"

void print_standings(TextOutput& output, const CaseTables& tables) {
  tables.contestant_seen.for_each([&](int k) {
    // slot_contestant is an 8-bit value; it is written as a number, not as a character.
    output.put_line(tables.slot_contestant[k], tables.solved_count[k], tables.penalty_time[k]);
  });
  output.put_char('\n');
}
