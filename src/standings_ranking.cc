#include "standings_ranking.h"

#include <utility>

namespace {

// True when slot i has fewer solved problems than slot j, or as many and more penalty time.
bool ranks_below(const CaseTables& tables, int i, int j) {
  if (tables.solved_count[i] != tables.solved_count[j]) {
    return tables.solved_count[i] < tables.solved_count[j];
  }
  return tables.penalty_time[i] > tables.penalty_time[j];
}

}  // namespace

void rank_standings(CaseTables& tables) {
  const int n = tables.occupied_count;
  for (int a = 0; a < n; ++a) {
    const int i = tables.occupied_slots[a];
    for (int b = a + 1; b < n; ++b) {
      const int j = tables.occupied_slots[b];
      if (ranks_below(tables, i, j)) {
        std::swap(tables.slot_contestant[i], tables.slot_contestant[j]);
        std::swap(tables.solved_count[i], tables.solved_count[j]);
        std::swap(tables.penalty_time[i], tables.penalty_time[j]);
      }
    }
  }
}
