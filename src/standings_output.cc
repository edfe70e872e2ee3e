#include "standings_output.h"

void print_standings(TextOutput& output, const CaseTables& tables) {
  tables.contestant_seen.for_each([&](int k) {
    // slot_contestant is an 8-bit value; it is written as a number, not as a character.
    output.put_int(static_cast<int>(tables.slot_contestant[k]));
    output.put_char(' ');
    output.put_int(tables.solved_count[k]);
    output.put_char(' ');
    output.put_int(tables.penalty_time[k]);
    output.put_char('\n');
  });
  output.put_char('\n');
}
