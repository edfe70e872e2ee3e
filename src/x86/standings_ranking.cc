// x86-64 ranking kernels (stage_kernels.h). rank_places_x86_64: the direct rule from RULE_MIN
// places above the lowest standing on, as the portable form; below, sweep_passes with each step
// as two conditional moves, where GCC makes a branch of every C++ form (mispredicted about half
// the time); the moves exchange exactly where the portable mask does. rank_places_avx2: from
// VECTOR_PROCEDURE_MIN places on, sixteen passes share a sweep in four vectors, each lane one
// pass meeting the places in the same order and exchanging on the same compare, so the
// permutation is the same (faster than the rule there); below, the x86-64 form.
// Tests: the whole suite on the x86-64 and avx2 tables, RankStandings.MatchesTheProcedure* above
// all (a few to a hundred slots). Bench: stages_bench BM_FillAndRankStandings.
#include <immintrin.h>

#include <cstdint>

#include "standings_ranking_procedure.h"
#include "x86/kernels.h"

using namespace ranking;  // NOLINT(google-build-using-namespace): the ranking's own

namespace {

// One step: when the carried contents rank below `other`, they change places.
void exchange_if_below(Carried& carried, std::int64_t& other) {
  std::int64_t packed = carried.packed;
  asm("cmpq %[bound], %[other]\n\t"     // other - bound: greater when other ranks above
      "cmovgq %[other], %[packed]\n\t"  // then the pass carries other on
      "cmovgq %[old], %[other]"         // and leaves what it carried in other's place
      : [packed] "+&r"(packed), [other] "+&r"(other)
      : [bound] "r"(carried.same_standing_bound), [old] "r"(carried.packed)
      : "cc");
  carried = carry(packed);
}

// Lane by lane, `chosen` where `mask` is all ones and `other` where it is zero.
AVX2_TARGET __m256i select(__m256i mask, __m256i chosen, __m256i other) {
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

// sweep_passes, VECTOR_PASSES passes to a sweep, in vectors: pass VECTORS * l + v is lane l
// of vector v, and at each step every pass meets the number that the pass before it met the step
// before, so that numbers move from vector v to v + 1 by renaming and from the last vector to the
// next lane of the first by one permute. A pass starts empty (NO_STANDING, which every number
// ranks above), so it takes the first number it meets, as the portable form's pass starts with the
// number at its place; from then on it exchanges as one step of sweep_passes does. packed must have
// room for VECTOR_PASSES numbers after n, where NO_STANDING is fed in.
AVX2_TARGET void sweep_vector_passes(std::int64_t* packed, int n) {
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

// From this many places on, the vector form is faster than the conditional moves; below, their
// form's fewer steps win.
constexpr int VECTOR_PROCEDURE_MIN = 32;

}  // namespace

void rank_places_x86_64(std::int64_t* packed, int n, std::int64_t lowest) {
  ranking::rank_places<exchange_if_below>(packed, n, lowest);
}

// Full cases have few contestants of the lowest standing: counting them costs as much as the
// sixteen passes it leaves out now and then, so the vector form runs every pass.
void rank_places_avx2(std::int64_t* packed, int n, std::int64_t lowest) {
  if (n >= VECTOR_PROCEDURE_MIN) {
    sweep_vector_passes(packed, n);
  } else {
    rank_places_x86_64(packed, n, lowest);
  }
}
