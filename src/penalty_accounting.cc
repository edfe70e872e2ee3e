// Hot: accumulate_penalties. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, account_penalties): walk the runs of one contestant
// and problem; where the problem was solved, add the first accepted entry's time and
// REJECT_PENALTY per rejected entry before it.
// Here: one word of counts per run, stepped by each entry's verdict from a table, and the first
// accepted entry found by a sign, so that nothing branches on the data. Same result: a run with
// no accepted entry adds nothing by itself, so the solved lookup is left out, and the counts at
// the first accepted entry are exactly the rejects before it.
// Tests: AccumulatePenalties.*, the property test. Bench: stages_bench BM_AccumulatePenalties.
//
//   counts: bits 32..63 accepted entries | bits 0..31 cost of the rejected entries
#include "penalty_accounting.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace {

// What an entry adds to the counts of its run, by verdict: ACCEPTED_ONE for an accepted entry,
// REJECT_PENALTY for a rejected one; and what, added to the counts before it, is negative exactly
// when it is the run's first accepted entry: -ACCEPTED_ONE where it is accepted (below 0 only
// while no accepted entry came before), 0 where it is not. Made from VERDICT_EFFECTS.
inline constexpr std::uint64_t ACCEPTED_ONE = std::uint64_t{1} << 32;
static_assert(REJECT_PENALTY * MAX_SUBMISSIONS < (std::int64_t{1} << 32),
              "the cost of a case's rejects fits the low half");
static_assert(
    MAX_SUBMISSIONS < (std::int64_t{1} << 31),
    "the accepted count keeps counts below 2^63, so that a difference's sign orders them");
struct VerdictSteps {
  std::array<std::uint64_t, 256> counts{};
  std::array<std::uint64_t, 256> first_test{};
};
inline constexpr VerdictSteps VERDICT_STEPS = [] {
  VerdictSteps steps;
  for (std::size_t v = 0; v < steps.counts.size(); ++v) {
    const VerdictEffect effect = VERDICT_EFFECTS[v];
    steps.counts[v] = effect.accepted * ACCEPTED_ONE +
                      effect.rejected * static_cast<std::uint64_t>(REJECT_PENALTY);
    steps.first_test[v] = effect.accepted != 0 ? 0 - ACCEPTED_ONE : 0;
  }
  return steps;
}();

// All ones where a == b, else 0, for a and b made of two non-negative 32-bit halves (a contestant
// and a problem, which index the tables): a ^ b is then below 2^63, and a ^ b - 1 is negative
// exactly when a ^ b is 0.
std::uint64_t equal_mask(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>((a ^ b) - 1) >> 63);
}

}  // namespace

// An entry is the run's first accepted one when it is accepted and the counts hold no accepted
// entry, which the sign of one addition tells; a run's counts are cleared at its start by
// equal_mask. Nothing branches on the data. Unrolled, which lets GCC keep the run and the counts
// in place of copying them from register to register each entry.
void accumulate_penalties(CaseTables& tables) {
  std::uint64_t run = 0;     // the contestant and problem of the run, as one number
  std::uint64_t before = 0;  // the counts of the run's entries so far
#pragma GCC unroll 2
  for (int i = 1; i <= tables.submission_count; ++i) {
    const Submission& entry = tables.submissions[i];
    assert(indexes_tables(entry));
    std::uint64_t entry_run;
    std::memcpy(&entry_run, &entry.contestant, sizeof entry_run);  // contestant and problem
    before &= equal_mask(entry_run, run);
    run = entry_run;
    const auto verdict = static_cast<unsigned char>(entry.verdict);
    // All ones when this is the run's first accepted entry: accepted, and no accepted one before.
    const std::int64_t first =
        static_cast<std::int64_t>(before + VERDICT_STEPS.first_test[verdict]) >> 63;
    const auto rejects_cost = static_cast<std::int64_t>(static_cast<std::uint32_t>(before));
    tables.penalty_time[entry.contestant] += (entry.time + rejects_cost) & first;
    before += VERDICT_STEPS.counts[verdict];
  }
}
