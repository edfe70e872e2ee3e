// Inside the ranking: a slot's triple packed into one number, and the exchange procedure over
// packed numbers, written once for every form, which differ only in how one exchange is made.
// Only the ranking's own files include this.
//
//   packed: bits 7..63 standing = solved * 2^37 - penalty | bits 0..6 contestant
#pragma once

#include <array>
#include <cstdint>

#include "case_tables.h"

namespace ranking {

// The weight of one problem solved, above any difference of two penalty times.
inline constexpr int SOLVED_SHIFT = 37;
// The penalties accounting can leave: nine times at either 32-bit limit, and a reject penalty
// for every other entry of a full case.
inline constexpr std::int64_t MAX_PENALTY =
    std::int64_t{MAX_PROBLEMS} * INT32_MAX + REJECT_PENALTY * (MAX_SUBMISSIONS - 1);
inline constexpr std::int64_t MIN_PENALTY = std::int64_t{MAX_PROBLEMS} * INT32_MIN;
static_assert(MAX_PENALTY - MIN_PENALTY < (std::int64_t{1} << SOLVED_SHIFT),
              "one more problem solved must outweigh any difference of penalties");

inline constexpr int CONTESTANT_BITS = 7;
inline constexpr std::int64_t CONTESTANT_MASK = (std::int64_t{1} << CONTESTANT_BITS) - 1;
static_assert(MAX_CONTESTANTS <= CONTESTANT_MASK, "a contestant 1..MAX_CONTESTANTS fits its bits");

// The largest packed magnitude, with room for the difference of two packed numbers.
inline constexpr std::int64_t MAX_PACKED =
    ((std::int64_t{MAX_PROBLEMS} << SOLVED_SHIFT) - MIN_PENALTY + 1) << CONTESTANT_BITS;
static_assert(MAX_PACKED < (std::int64_t{1} << 62) &&
                  (MAX_PENALTY + 1) << CONTESTANT_BITS < (std::int64_t{1} << 62),
              "packed numbers and their differences fit 64 bits");

// What one pass of the procedure carries: the packed number of the contents it is placing, and
// the largest packed number of the same standing, so that another packed number ranks above
// exactly when it is greater than that bound.
struct Carried {
  std::int64_t packed;
  std::int64_t same_standing_bound;
};

inline Carried carry(std::int64_t packed) {
  return {.packed = packed, .same_standing_bound = packed | CONTESTANT_MASK};
}

// How many passes of the procedure share one sweep over the places.
inline constexpr int PASSES_PER_SWEEP = 4;

// The exchange procedure over packed[0, n), by place: for each place a, each later place b is
// compared with what pass a carries, which is left at place a when the pass ends. Pass a + 1
// meets place b right after pass a has, which is all it waits for, so PASSES_PER_SWEEP passes
// share one sweep over the places and each place is loaded and stored once for them. The passes
// from place `exchanging` on exchange nothing and are left out. `exchange_if_below(carried,
// other)` is one step: when the carried contents rank below `other`, they change places.
template <void (*exchange_if_below)(Carried&, std::int64_t&)>
void sweep_passes(std::int64_t* packed, int n, int exchanging) {
  int a = 0;
  for (; a < exchanging && a + PASSES_PER_SWEEP <= n; a += PASSES_PER_SWEEP) {
    // Pass a + k starts once the passes before it in the group have met place a + k.
    std::array<Carried, PASSES_PER_SWEEP> passes;
    for (int k = 0; k < PASSES_PER_SWEEP; ++k) {
      for (int j = 0; j < k; ++j) exchange_if_below(passes[j], packed[a + k]);
      passes[k] = carry(packed[a + k]);
    }
    for (int b = a + PASSES_PER_SWEEP; b < n; ++b) {
      std::int64_t other = packed[b];
      for (Carried& pass : passes) exchange_if_below(pass, other);
      packed[b] = other;
    }
    for (int k = 0; k < PASSES_PER_SWEEP; ++k) packed[a + k] = passes[k].packed;
  }
  // The last few passes, one at a time.
  for (; a < exchanging; ++a) {
    Carried pass = carry(packed[a]);
    for (int b = a + 1; b < n; ++b) exchange_if_below(pass, packed[b]);
    packed[a] = pass.packed;
  }
}

// How many passes of the procedure over packed[0, n) can exchange anything, `lowest` being the
// least of those numbers: as many as there are numbers of a higher standing. After that many
// passes their places hold those numbers, and the rest of the places the lowest ones, which
// rank above none of each other.
inline int passes_that_exchange(const std::int64_t* packed, int n, std::int64_t lowest) {
  const std::int64_t bound = lowest | CONTESTANT_MASK;  // above it: a higher standing
  // As the sign of bound - packed[i] (which cannot overflow, by MAX_PACKED): GCC makes vectors
  // of this form, and not of a compare, for which baseline x86-64 has no 64-bit instruction.
  std::uint64_t higher = 0;
  for (int i = 0; i < n; ++i) higher += static_cast<std::uint64_t>(bound - packed[i]) >> 63;
  return static_cast<int>(higher);
}

// From this many places above the lowest standing on, the direct rule (order_by_rule) is faster
// than the passes.
inline constexpr int RULE_MIN = 16;

// Leaves packed[0, n) in the order that the exchange procedure leaves, by the direct rule
// (standings_ranking.cc); 1 <= n <= MAX_CONTESTANTS.
void order_by_rule(std::int64_t* packed, int n);

// A ranking kernel (stage_kernels.h) whose passes exchange by `exchange_if_below`: the direct
// rule from RULE_MIN places above the lowest standing on, the passes below that.
template <void (*exchange_if_below)(Carried&, std::int64_t&)>
void rank_places(std::int64_t* packed, int n, std::int64_t lowest) {
  const int passes = passes_that_exchange(packed, n, lowest);
  if (passes >= RULE_MIN) {
    order_by_rule(packed, n);
  } else {
    sweep_passes<exchange_if_below>(packed, n, passes);
  }
}

}  // namespace ranking

// The portable ranking kernel (stage_kernels.h).
void rank_places_portable(std::int64_t* packed, int n, std::int64_t lowest);
