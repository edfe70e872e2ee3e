// Hot: rank_standings. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, rank): for each occupied slot i in ascending order,
// and each later occupied slot j, exchange the triples when slot i ranks below slot j.
// Here: each triple is one packed number (standings_ranking_procedure.h) whose signed order is
// the ranking's, so one compare ranks two slots and the triple moves as one value; the exchange
// does not branch, and four passes share each sweep. The same pairs are compared in the same
// order and exchanged on the same outcomes, so the permutation is the procedure's, ties
// included; the passes after the last slot above the lowest standing exchange nothing.
// Tests: RankStandings.*, the property test. Bench: stages_bench BM_FillAndRankStandings.
#include "standings_ranking.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

#include "stage_kernels.h"
#include "standings_ranking_procedure.h"

using namespace ranking;  // NOLINT(google-build-using-namespace): the ranking's own

namespace {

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

// One step as a mask: the sign of bound - other is all ones exactly when other ranks above (it
// cannot overflow, by MAX_PACKED), and then the two change places.
void exchange_if_below(Carried& carried, std::int64_t& other) {
  const std::int64_t flip =
      (carried.packed ^ other) & ((carried.same_standing_bound - other) >> 63);
  other ^= flip;
  carried = carry(carried.packed ^ flip);
}

}  // namespace

void exchange_procedure_portable(std::int64_t* packed, int n, std::int64_t lowest) {
  sweep_passes<exchange_if_below>(packed, n, passes_that_exchange(packed, n, lowest));
}

void rank_standings(CaseTables& tables) {
  if (tables.contestant_seen.size() < 2) return;  // one contestant, or none: nothing moves
  // The occupied slots' packed numbers in slot order, each carrying the contestant its slot
  // holds.
  std::array<std::int64_t, MAX_CONTESTANTS + PROCEDURE_ROOM> packed;
  int n = 0;
  std::int64_t lowest = INT64_MAX;
  tables.contestant_seen.for_each([&](int k) {
    const int contestant = static_cast<std::uint8_t>(tables.slot_contestant[k]);
    assert(contestant >= 1 && contestant <= MAX_CONTESTANTS && "slots are filled");
    assert(tables.penalty_time[k] >= MIN_PENALTY && tables.penalty_time[k] <= MAX_PENALTY);
    const std::int64_t number =
        pack(standing(tables.solved_count[k], tables.penalty_time[k]), contestant);
    packed[n++] = number;
    lowest = std::min(lowest, number);
  });
  assert(std::all_of(packed.begin(), packed.begin() + n,
                     [lowest](std::int64_t p) { return p >= lowest; }));

  stage_kernels().exchange_procedure(packed.data(), n, lowest);

  // The occupied slots in the same order take the triples the packed numbers carry.
  int a = 0;
  tables.contestant_seen.for_each([&](int k) {
    const std::int64_t ranked = packed[a++];
    tables.slot_contestant[k] = static_cast<std::int8_t>(contestant_of(ranked));
    tables.solved_count[k] = solved_of(ranked);
    tables.penalty_time[k] = penalty_of(ranked);
  });
}
