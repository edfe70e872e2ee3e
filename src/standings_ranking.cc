#include "standings_ranking.h"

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

// The contents one pass of the exchange procedure carries: a pass holds place a's contents, and
// an exchange with place b puts them there and takes b's. `ceiling` is the held value with every
// place bit set, so that a packed value is greater exactly when its standing is.
struct Held {
  std::int64_t value;
  std::int64_t ceiling;
};

Held hold(std::int64_t value) { return {value, value | PLACE_MASK}; }

// One comparison of the procedure: when the held contents rank below `other`, the two change
// places. Only standings are compared, so tied contents never exchange. Whether they do is data,
// so the exchange is masked: the mask is the sign of a difference (packed values stay within
// 2^48 either way, so it cannot overflow), which the compiler keeps as arithmetic, where a
// comparison would become a branch mispredicted about half the time.
void compare_exchange(Held& held, std::int64_t& other) {
  const std::int64_t flip = (held.value ^ other) & ((held.ceiling - other) >> 63);
  other ^= flip;
  held.value ^= flip;
  held.ceiling = held.value | PLACE_MASK;
}

// How many passes of the procedure share one sweep over the places: as many as the registers
// hold with room to spare.
constexpr int PASSES_PER_SWEEP = 4;

// The exchange procedure over packed[0, n): for each place a in order, each later place b is
// compared with a's contents and exchanged with them when they rank below b's. Its passes are
// taken PASSES_PER_SWEEP at a time: pass a + 1 compares place b right after pass a has, which is
// all it waits for, so one sweep over the places serves a group of passes, and each place is
// loaded and stored once for the group.
void exchange_procedure(std::int64_t* packed, int n) {
  int a = 0;
  for (; a + PASSES_PER_SWEEP <= n; a += PASSES_PER_SWEEP) {
    // Within the group, pass a + k starts once the passes before it have met place a + k.
    std::array<Held, PASSES_PER_SWEEP> held;
    for (int k = 0; k < PASSES_PER_SWEEP; ++k) {
      for (int j = 0; j < k; ++j) compare_exchange(held[j], packed[a + k]);
      held[k] = hold(packed[a + k]);
    }
    for (int b = a + PASSES_PER_SWEEP; b < n; ++b) {
      std::int64_t other = packed[b];
      for (Held& pass : held) compare_exchange(pass, other);
      packed[b] = other;
    }
    for (int k = 0; k < PASSES_PER_SWEEP; ++k) packed[a + k] = held[k].value;
  }
  // The last few passes, one at a time.
  for (; a < n; ++a) {
    Held pass = hold(packed[a]);
    for (int b = a + 1; b < n; ++b) compare_exchange(pass, packed[b]);
    packed[a] = pass.value;
  }
}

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

  exchange_procedure(packed.data(), n);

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
