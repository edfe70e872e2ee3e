#include "case_tables.h"

void reset_case_tables(CaseTables& tables) {
  // Rows of absent contestants are still zero from construction or the last reset.
  for_each_seen(tables, [&tables](int c) {
    tables.contestant_seen[c] = 0;
    tables.solved_count[c] = 0;
    tables.penalty_time[c] = 0;
    tables.problem_solved[c].fill(0);
  });
  tables.seen_bits.fill(0);
  tables.occupied_count = 0;
  tables.submission_count = 0;
}

void fill_standings_slots(CaseTables& tables) {
  tables.occupied_count = 0;
  for_each_seen(tables, [&tables](int k) {
    tables.slot_contestant[k] = static_cast<std::int8_t>(k);
    tables.occupied_slots[tables.occupied_count++] = static_cast<std::uint8_t>(k);
  });
}
