#include "standings_ranking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// A slot's standing as one number that is smaller exactly when the slot ranks below: the solved
// count weighs 2^37, more than any penalty time can (nine 32-bit times and at most 1000 rejects
// of 20 stay within 2^35 either way).
std::int64_t standing(std::int32_t solved, std::int64_t penalty) {
  return std::int64_t{solved} * (std::int64_t{1} << 37) - penalty;
}

}  // namespace

void rank_standings(CaseTables& tables) {
  const int n = tables.occupied_count;
  // For the occupied slot at place a (0..n-1) of occupied_slots: its standing, and the place
  // whose contents it holds.
  std::array<std::int64_t, MAX_CONTESTANTS> standings;
  std::array<std::int32_t, MAX_CONTESTANTS> from;
  for (int a = 0; a < n; ++a) {
    const int k = tables.occupied_slots[a];
    standings[a] = standing(tables.solved_count[k], tables.penalty_time[k]);
    from[a] = a;
  }

  // The exchange procedure. Place a's contents ride in `held` through its pass: an exchange
  // with place b puts held there and takes b's contents in its place, so held keeps the larger
  // standing. Held is soon the best of a pass, so exchanges are rare and the branch is cheap.
  for (int a = 0; a < n; ++a) {
    std::int64_t held = standings[a];
    std::int32_t held_from = from[a];
    for (int b = a + 1; b < n; ++b) {
      if (held < standings[b]) {
        std::swap(held, standings[b]);
        std::swap(held_from, from[b]);
      }
    }
    standings[a] = held;
    from[a] = held_from;
  }

  // Each slot takes the contents of the place that ended there.
  std::array<std::int8_t, MAX_CONTESTANTS> contestant;
  std::array<std::int32_t, MAX_CONTESTANTS> solved;
  std::array<std::int64_t, MAX_CONTESTANTS> penalty;
  for (int a = 0; a < n; ++a) {
    const int k = tables.occupied_slots[a];
    contestant[a] = tables.slot_contestant[k];
    solved[a] = tables.solved_count[k];
    penalty[a] = tables.penalty_time[k];
  }
  for (int a = 0; a < n; ++a) {
    const int k = tables.occupied_slots[a];
    tables.slot_contestant[k] = contestant[from[a]];
    tables.solved_count[k] = solved[from[a]];
    tables.penalty_time[k] = penalty[from[a]];
  }
}
