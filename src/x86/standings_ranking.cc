// x86-64 ranking kernel (stage_kernels.h), which the AVX2 table shares. rank_places_x86_64: the
// direct rule from RULE_MIN places above the lowest standing on, as the portable form; below,
// sweep_passes with each step as two conditional moves, where GCC makes a branch of every C++
// form (mispredicted about half the time); the moves exchange exactly where the portable mask
// does. Tests: the whole suite on the x86-64 and avx2 tables, RankStandings.MatchesTheProcedure*
// above all (a few to a hundred slots). Bench: stages_bench BM_FillAndRankStandings.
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

}  // namespace

void rank_places_x86_64(std::int64_t* packed, int n, std::int64_t lowest) {
  ranking::rank_places<exchange_if_below>(packed, n, lowest);
}
