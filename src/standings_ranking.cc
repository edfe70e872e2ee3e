// Hot: ranking is about a seventh of a run on full cases.
//
// The plain procedure: for each occupied slot i in ascending order, and each later occupied
// slot j, compare the two triples and exchange them when slot i ranks below slot j.
//
// Instead: each occupied slot's triple becomes one packed number (below), so that one signed
// comparison ranks two slots and the triples move as one value; the exchange is two conditional
// moves on x86-64 and a mask elsewhere, not a branch, since whether it happens is data (a branch
// is mispredicted about half the time). The same pairs are compared in the same order and
// exchanged on the same outcomes, so the permutation is the procedure's, ties included. At the
// end each occupied slot, in order, takes the triple of the packed number at its place: the
// contestant from the low bits, the solved count and penalty from the standing.
//
// Four passes share each sweep over the places (exchange_procedure). From 32 occupied slots on,
// where the CPU has AVX2, sixteen passes share a sweep in four vectors instead
// (exchange_procedure_vector), each step comparing and exchanging for all sixteen at once.
// Only as many passes run as there are slots above the lowest standing, which most contestants
// of a small case share (they solved nothing): the passes after them carry and meet numbers of
// the lowest standing alone, none of which ranks above another, so they exchange nothing
// (1.5 % fewer instructions and about 1 % less time on the many-small-cases log, in two sets of
// 31 alternating runs; full cases have few such contestants, and the vector form runs them all).
// Guarded by RankStandings.MatchesTheProcedureOverAllSlotsOnRandomTies (from one to a hundred
// slots, both forms) and the model property test, both against the plain procedure, which CI
// runs on the portable form too (make test and make test-fallback). BM_FillAndRankStandings/1000
// (about 100 present), in interleaved runs: 1.8 µs with the vectors, 2.8 µs with the conditional
// moves and 4.2 µs with the mask (best of 11 to 15; medians 4.5 and 6.1 for the last two), about
// 9 µs with one pass per sweep and 25 µs for the plain procedure on the tables. Eight passes per
// scalar sweep were no faster than four. Packing the contestant and recovering the counts from
// the standing, instead of carrying each slot's place and gathering its triple from copies, took
// BM_FillAndRankStandings/10 from 122 to 109 ns and the many-small-cases log from 0.069 to
// 0.062 s (best of 21 alternating runs).
//
//   packed: bits 7..63 standing = solved * 2^37 - penalty | bits 0..6 contestant
#include "standings_ranking.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstdint>

#include "cpu_features.h"

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
#include <immintrin.h>
#endif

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

constexpr int CONTESTANT_BITS = 7;
constexpr std::int64_t CONTESTANT_MASK = (std::int64_t{1} << CONTESTANT_BITS) - 1;
static_assert(MAX_CONTESTANTS <= CONTESTANT_MASK, "a contestant 1..MAX_CONTESTANTS fits its bits");

// The largest packed magnitude, with room for the difference of two packed numbers.
constexpr std::int64_t MAX_PACKED = ((std::int64_t{MAX_PROBLEMS} << SOLVED_SHIFT) - MIN_PENALTY + 1)
                                    << CONTESTANT_BITS;
static_assert(MAX_PACKED < (std::int64_t{1} << 62) &&
                  (MAX_PENALTY + 1) << CONTESTANT_BITS < (std::int64_t{1} << 62),
              "packed numbers and their differences fit 64 bits");

// A slot's standing: greater exactly when the slot ranks above.
std::int64_t standing(std::int32_t solved, std::int64_t penalty) {
  return (std::int64_t{solved} << SOLVED_SHIFT) - penalty;
}

std::int64_t pack(std::int64_t standing, int contestant) {
  return standing * (CONTESTANT_MASK + 1) + contestant;
}

int contestant_of(std::int64_t packed) { return static_cast<int>(packed & CONTESTANT_MASK); }

// The solved count and penalty a packed number was made from: the penalty is within
// 2^(SOLVED_SHIFT - 1) either way, so the standing rounded to whole problems gives the count.
constexpr std::int64_t HALF_PROBLEM = std::int64_t{1} << (SOLVED_SHIFT - 1);
static_assert(MAX_PENALTY <= HALF_PROBLEM && MIN_PENALTY > -HALF_PROBLEM,
              "a penalty moves a standing by at most half a problem, and less downwards");
std::int32_t solved_of(std::int64_t packed) {
  return static_cast<std::int32_t>(((packed >> CONTESTANT_BITS) + HALF_PROBLEM) >> SOLVED_SHIFT);
}
std::int64_t penalty_of(std::int64_t packed) {
  return (std::int64_t{solved_of(packed)} << SOLVED_SHIFT) - (packed >> CONTESTANT_BITS);
}

// What one pass of the procedure carries: the packed number of the contents it is placing, and
// the largest packed number of the same standing, so that another packed number ranks above
// exactly when it is greater than that bound.
struct Carried {
  std::int64_t packed;
  std::int64_t same_standing_bound;
};

Carried carry(std::int64_t packed) { return {packed, packed | CONTESTANT_MASK}; }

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
// share one sweep over the places and each place is loaded and stored once for them. The passes
// from place `exchanging` on exchange nothing and may be left out.
void exchange_procedure(std::int64_t* packed, int n, int exchanging) {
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

// The room that run_exchange_procedure needs after the last place.
constexpr int PROCEDURE_ROOM = 16;

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS

// The functions that use AVX2, called only where the CPU has it.
#define RANK_VECTOR_TARGET __attribute__((target("avx2")))

// Lane by lane, `chosen` where `mask` is all ones and `other` where it is zero.
RANK_VECTOR_TARGET __m256i select(__m256i mask, __m256i chosen, __m256i other) {
  return _mm256_castpd_si256(_mm256_blendv_pd(
      _mm256_castsi256_pd(other), _mm256_castsi256_pd(chosen), _mm256_castsi256_pd(mask)));
}

constexpr int LANES = 4;                        // packed numbers in one AVX2 vector
constexpr int VECTORS = 4;                      // vectors of passes
constexpr int VECTOR_PASSES = LANES * VECTORS;  // passes that share a sweep in vectors
// Below every packed number, also when made a bound: what an empty pass holds.
constexpr std::int64_t NO_STANDING = INT64_MIN;
static_assert(NO_STANDING + CONTESTANT_MASK < -MAX_PACKED, "every packed number ranks above it");
static_assert(VECTOR_PASSES <= PROCEDURE_ROOM, "NO_STANDING can be fed in after the last place");

// exchange_procedure, VECTOR_PASSES passes to a sweep, in vectors: pass VECTORS * l + v is lane l
// of vector v, and at each step every pass meets the number that the pass before it met the step
// before, so that numbers move from vector v to v + 1 by renaming and from the last vector to the
// next lane of the first by one permute. A pass starts empty (NO_STANDING, which every number
// ranks above), so it takes the first number it meets, as the scalar form's pass starts with the
// number at its place; from then on it exchanges as exchange_if_below does. packed must have
// room for VECTOR_PASSES numbers after n, where NO_STANDING is fed in.
RANK_VECTOR_TARGET void exchange_procedure_vector(std::int64_t* packed, int n) {
  const __m256i contestant_mask = _mm256_set1_epi64x(CONTESTANT_MASK);
  const __m256i none = _mm256_set1_epi64x(NO_STANDING);
  for (int k = n; k < n + VECTOR_PASSES; ++k) packed[k] = NO_STANDING;
  for (int a = 0; a < n; a += VECTOR_PASSES) {
    // Step s: lane l of vector v meets what came in at step s - (VECTORS * l + v), from place
    // a + s - (VECTORS * l + v); what leaves the last pass at step s goes to place
    // a + s - (VECTOR_PASSES - 1). The first VECTOR_PASSES to leave are the empty passes'
    // NO_STANDING, at the places where the passes' own numbers go at the end.
    __m256i carried[VECTORS];
    __m256i met[VECTORS];
    for (int v = 0; v < VECTORS; ++v) carried[v] = met[v] = none;
    met[0] = _mm256_blend_epi32(none, _mm256_set1_epi64x(packed[a]), 0x03);
    const int steps = n - a + VECTOR_PASSES - 1;
    for (int s = 0; s < steps; ++s) {
      for (int v = 0; v < VECTORS; ++v) {
        const __m256i bound = _mm256_or_si256(carried[v], contestant_mask);
        const __m256i above = _mm256_cmpgt_epi64(met[v], bound);
        const __m256i kept = select(above, met[v], carried[v]);
        met[v] = select(above, carried[v], met[v]);
        carried[v] = kept;
      }
      // The last vector's lane 3 leaves; its lanes 0..2 go on in lanes 1..3 of the first.
      const __m256i turned = _mm256_permute4x64_epi64(met[VECTORS - 1], 0x93);
      if (s >= VECTOR_PASSES - 1) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(packed + a + s - (VECTOR_PASSES - 1)),
                         _mm256_castsi256_si128(turned));
      }
      for (int v = VECTORS - 1; v > 0; --v) met[v] = met[v - 1];
      met[0] = _mm256_blend_epi32(turned, _mm256_set1_epi64x(packed[a + s + 1]), 0x03);
    }
    // Pass VECTORS * l + v leaves its number at its own place; one that met no number, in the
    // last sweep, leaves NO_STANDING in the room after n.
    for (int v = 0; v < VECTORS; ++v) {
      alignas(32) std::int64_t lanes[LANES];
      _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), carried[v]);
      for (int l = 0; l < LANES; ++l) packed[a + VECTORS * l + v] = lanes[l];
    }
  }
}

// From this many places on, the vector form is faster than the scalar one; below, the scalar
// form's fewer steps win (in one run of both, with slot filling: 32 places 0.54 against
// 0.64 µs, 24 places 0.43 against 0.40 µs).
constexpr int VECTOR_PROCEDURE_MIN = 32;

#endif

// How many passes of the procedure over packed[0, n) can exchange anything, `lowest` being the
// least of those numbers: as many as there are numbers of a higher standing. After that many
// passes their places hold those numbers, and the rest of the places the lowest ones, which
// rank above none of each other.
int passes_that_exchange(const std::int64_t* packed, int n, std::int64_t lowest) {
  const std::int64_t bound = lowest | CONTESTANT_MASK;  // above it: a higher standing
  // As the sign of bound - packed[i] (which cannot overflow, by MAX_PACKED): GCC makes vectors
  // of this form, and not of a compare, for which plain x86-64 has no 64-bit vector instruction.
  std::uint64_t higher = 0;
  for (int i = 0; i < n; ++i) higher += static_cast<std::uint64_t>(bound - packed[i]) >> 63;
  return static_cast<int>(higher);
}

// The exchange procedure over packed[0, n) in the form this CPU runs fastest; `lowest` is the
// least of those numbers. packed must have room for PROCEDURE_ROOM numbers after n.
void run_exchange_procedure(std::int64_t* packed, int n, std::int64_t lowest) {
  assert(std::all_of(packed, packed + n, [lowest](std::int64_t p) { return p >= lowest; }));
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
  if (n >= VECTOR_PROCEDURE_MIN && cpu_features().avx2) {
    // Full cases have few contestants of the lowest standing: counting them costs as much as
    // the sixteen passes it leaves out now and then.
    exchange_procedure_vector(packed, n);
    return;
  }
#endif
  exchange_procedure(packed, n, passes_that_exchange(packed, n, lowest));
}

}  // namespace

void rank_standings(CaseTables& tables) {
  // The occupied slots' packed numbers in slot order, each carrying its contestant: slot k holds
  // contestant k.
  std::array<std::int64_t, MAX_CONTESTANTS + PROCEDURE_ROOM> packed;
  int n = 0;
  std::int64_t lowest = INT64_MAX;
  tables.contestant_seen.for_each([&](int k) {
    assert(tables.slot_contestant[k] == k && "slots are filled");
    assert(tables.penalty_time[k] >= MIN_PENALTY && tables.penalty_time[k] <= MAX_PENALTY);
    const std::int64_t number = pack(standing(tables.solved_count[k], tables.penalty_time[k]), k);
    packed[n++] = number;
    lowest = std::min(lowest, number);
  });

  run_exchange_procedure(packed.data(), n, lowest);

  // The occupied slots in the same order take the triples the packed numbers carry.
  int a = 0;
  tables.contestant_seen.for_each([&](int k) {
    const std::int64_t ranked = packed[a++];
    tables.slot_contestant[k] = static_cast<std::int8_t>(contestant_of(ranked));
    tables.solved_count[k] = solved_of(ranked);
    tables.penalty_time[k] = penalty_of(ranked);
  });
}
