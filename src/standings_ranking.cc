// Hot: ranking is about a seventh of a run on full cases.
//
// The plain procedure: for each occupied slot i in ascending order, and each later occupied
// slot j, compare the two triples and exchange them when slot i ranks below slot j.
//
// Instead: each slot's standing and its place become one packed number (below), so that one
// signed comparison ranks two slots and the triples move as one value; the exchange is two
// conditional moves on x86-64 and a mask elsewhere, not a branch, since whether it happens is
// data (a branch is mispredicted about half the time). The same pairs are compared in the same
// order and exchanged on the same outcomes, so the permutation is the procedure's, ties
// included. At the end each slot takes the triple of the place its packed number came from.
//
// Four passes share each sweep over the places (exchange_procedure). Guarded by
// RankStandings.MatchesTheProcedureOverAllSlotsOnRandomTies and the model property test (both
// against the plain procedure), which CI runs on both forms of the exchange (make test and
// make test-fallback). BM_FillAndRankStandings/1000 (about 100 present), in interleaved runs:
// 2.8 µs with the conditional moves against 4.2 µs with the mask (best of 15; medians 4.5 and
// 6.1), about 9 µs with one pass per sweep and 25 µs for the plain procedure on the tables.
// Eight passes per sweep were no faster than four.
//
//   packed: bits 7..63 standing = solved * 2^37 - penalty | bits 0..6 place
#include "standings_ranking.h"

#include <array>
#include <cstdint>

namespace {

// The weight of one problem solved, above any difference of two penalty times.
constexpr int SOLVED_SHIFT = 37;
// The penalties accounting can leave: nine times at either 32-bit limit, and a reject penalty
// for every other entry of a full case.
constexpr std::int64_t MAX_PENALTY =
    std::int64_t{MAX_PROBLEMS} * INT32_MAX + REJECT_PENALTY * (MAX_SUBMISSIONS - 1);
constexpr std::int64_t MIN_PENALTY = std::int64_t{MAX_PROBLEMS} * INT32_MIN;
static_assert(MAX_PENALTY - MIN_PENALTY < (std::int64_t{1} << SOLVED_SHIFT),
              "one more problem solved must outweigh any difference of penalties");

constexpr int PLACE_BITS = 7;
constexpr std::int64_t PLACE_MASK = (std::int64_t{1} << PLACE_BITS) - 1;
static_assert(MAX_CONTESTANTS <= PLACE_MASK + 1, "a place 0..MAX_CONTESTANTS-1 fits its bits");

// The largest packed magnitude, with room for the difference of two packed numbers.
constexpr std::int64_t MAX_PACKED = ((std::int64_t{MAX_PROBLEMS} << SOLVED_SHIFT) - MIN_PENALTY + 1)
                                    << PLACE_BITS;
static_assert(MAX_PACKED < (std::int64_t{1} << 62) &&
                  (MAX_PENALTY + 1) << PLACE_BITS < (std::int64_t{1} << 62),
              "packed numbers and their differences fit 64 bits");

// A slot's standing: greater exactly when the slot ranks above.
std::int64_t standing(std::int32_t solved, std::int64_t penalty) {
  return (std::int64_t{solved} << SOLVED_SHIFT) - penalty;
}

std::int64_t pack(std::int64_t standing, int place) { return standing * (PLACE_MASK + 1) + place; }

int place_of(std::int64_t packed) { return static_cast<int>(packed & PLACE_MASK); }

// What one pass of the procedure carries: the packed number of the contents it is placing, and
// the largest packed number of the same standing, so that another packed number ranks above
// exactly when it is greater than that bound.
struct Carried {
  std::int64_t packed;
  std::int64_t same_standing_bound;
};

Carried carry(std::int64_t packed) { return {packed, packed | PLACE_MASK}; }

// One step of the procedure: when the carried contents rank below `other`, they change places.
// Whether they do is data, and a branch on it is mispredicted about half the time; GCC 12
// compiled every C++ form of this tried into a branch, so on x86-64 it is two conditional moves
// written out, and elsewhere a mask: the sign of bound - other, all ones exactly when other ranks
// above (it cannot overflow, by MAX_PACKED).
void exchange_if_below(Carried& carried, std::int64_t& other) {
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
  std::int64_t packed = carried.packed;
  asm("cmpq %[bound], %[other]\n\t"     // other - bound: greater when other ranks above
      "cmovgq %[other], %[packed]\n\t"  // then the pass carries other on
      "cmovgq %[old], %[other]"         // and leaves what it carried in other's place
      : [packed] "+&r"(packed), [other] "+&r"(other)
      : [bound] "r"(carried.same_standing_bound), [old] "r"(carried.packed)
      : "cc");
  carried = carry(packed);
#else
  const std::int64_t flip =
      (carried.packed ^ other) & ((carried.same_standing_bound - other) >> 63);
  other ^= flip;
  carried = carry(carried.packed ^ flip);
#endif
}

// How many passes of the procedure share one sweep over the places.
constexpr int PASSES_PER_SWEEP = 4;

// The exchange procedure over packed[0, n), by place: for each place a, each later place b is
// compared with what pass a carries, which is left at place a when the pass ends. Pass a + 1
// meets place b right after pass a has, which is all it waits for, so PASSES_PER_SWEEP passes
// share one sweep over the places and each place is loaded and stored once for them.
void exchange_procedure(std::int64_t* packed, int n) {
  int a = 0;
  for (; a + PASSES_PER_SWEEP <= n; a += PASSES_PER_SWEEP) {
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
  for (; a < n; ++a) {
    Carried pass = carry(packed[a]);
    for (int b = a + 1; b < n; ++b) exchange_if_below(pass, packed[b]);
    packed[a] = pass.packed;
  }
}

}  // namespace

void rank_standings(CaseTables& tables) {
  // The occupied slots by place, and their packed numbers.
  std::array<std::uint8_t, MAX_CONTESTANTS> slot_at;
  static_assert(MAX_CONTESTANTS <= UINT8_MAX, "a slot number fits 8 bits");
  std::array<std::int64_t, MAX_CONTESTANTS> packed;
  int n = 0;
  tables.contestant_seen.for_each([&](int k) {
    slot_at[n] = static_cast<std::uint8_t>(k);
    packed[n] = pack(standing(tables.solved_count[k], tables.penalty_time[k]), n);
    ++n;
  });

  exchange_procedure(packed.data(), n);

  // Each slot takes the triple of the place whose packed number ended there.
  std::array<std::int8_t, MAX_CONTESTANTS> contestant;
  std::array<std::int32_t, MAX_CONTESTANTS> solved;
  std::array<std::int64_t, MAX_CONTESTANTS> penalty;
  for (int a = 0; a < n; ++a) {
    contestant[a] = tables.slot_contestant[slot_at[a]];
    solved[a] = tables.solved_count[slot_at[a]];
    penalty[a] = tables.penalty_time[slot_at[a]];
  }
  for (int a = 0; a < n; ++a) {
    const int from = place_of(packed[a]);
    tables.slot_contestant[slot_at[a]] = contestant[from];
    tables.solved_count[slot_at[a]] = solved[from];
    tables.penalty_time[slot_at[a]] = penalty[from];
  }
}
