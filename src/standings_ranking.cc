#include "standings_ranking.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// A slot's standing as one number that is smaller exactly when the slot ranks below: the solved
// count weighs 2^37, more than any penalty time can (nine 32-bit times and at most 1000 rejects
// of 20 stay within 2^35 either way).
std::int64_t standing(std::int32_t solved, std::int64_t penalty) {
  return std::int64_t{solved} * (std::int64_t{1} << 37) - penalty;
}

// A standing with a slot's place (0..99) in the low bits, so that the two move as one value.
constexpr int PLACE_BITS = 7;
constexpr std::int64_t PLACE_MASK = (std::int64_t{1} << PLACE_BITS) - 1;

}  // namespace

void rank_standings(CaseTables& tables) {
  const int n = tables.occupied_count;
  // packed[a]: for the occupied slot at place a of occupied_slots, the standing of the contents
  // it holds and the place they came from.
  std::array<std::int64_t, MAX_CONTESTANTS> packed;
  for (int a = 0; a < n; ++a) {
    const auto k = static_cast<int>(tables.occupied_slots[a]);
    packed[a] = standing(tables.solved_count[k], tables.penalty_time[k]) * (PLACE_MASK + 1) + a;
  }

  // The exchange procedure. Place a's contents ride in `held` through its pass: an exchange
  // with place b puts held there and takes b's contents in its place. Only the standings are
  // compared, so tied contents never change places with each other. Whether an exchange
  // happens is data, so it is a masked swap rather than a branch.
  for (int a = 0; a < n; ++a) {
    std::int64_t held = packed[a];
    std::int64_t held_standing = held >> PLACE_BITS;
    for (int b = a + 1; b < n; ++b) {
      const std::int64_t other = packed[b];
      const std::int64_t other_standing = other >> PLACE_BITS;
      const std::int64_t flip =
          (held ^ other) & -static_cast<std::int64_t>(held_standing < other_standing);
      packed[b] = other ^ flip;
      held ^= flip;
      held_standing = std::max(held_standing, other_standing);
    }
    packed[a] = held;
  }

  // Each slot takes the contents of the place that ended there.
  std::array<std::int8_t, MAX_CONTESTANTS> contestant;
  std::array<std::int32_t, MAX_CONTESTANTS> solved;
  std::array<std::int64_t, MAX_CONTESTANTS> penalty;
  for (int a = 0; a < n; ++a) {
    const auto k = static_cast<int>(tables.occupied_slots[a]);
    contestant[a] = tables.slot_contestant[k];
    solved[a] = tables.solved_count[k];
    penalty[a] = tables.penalty_time[k];
  }
  for (int a = 0; a < n; ++a) {
    const auto k = static_cast<int>(tables.occupied_slots[a]);
    const auto from = static_cast<int>(packed[a] & PLACE_MASK);
    tables.slot_contestant[k] = contestant[from];
    tables.solved_count[k] = solved[from];
    tables.penalty_time[k] = penalty[from];
  }
}
