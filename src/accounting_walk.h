// Inside penalty accounting: the walk over the ordered entries that adds up each run, written
// once for every form, which differ only in how a run's counts are cleared at its start.
// Only accounting's own files include this.
//
//   counts: bits 32..63 accepted entries | bits 0..31 cost of the rejected entries
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "case_tables.h"

namespace accounting {

// What an entry adds to the counts of its run, by verdict: ACCEPTED_ONE for an accepted entry,
// REJECT_PENALTY for a rejected one; and ACCEPTED_ONE where it is not accepted, so that it
// cannot pass for the run's first accepted entry. Made from VERDICT_EFFECTS.
inline constexpr std::uint64_t ACCEPTED_ONE = std::uint64_t{1} << 32;
static_assert(REJECT_PENALTY * MAX_SUBMISSIONS < (std::int64_t{1} << 32),
              "the cost of a case's rejects fits the low half");
static_assert(
    MAX_SUBMISSIONS < (std::int64_t{1} << 31),
    "the accepted count keeps counts below 2^63, so that a difference's sign orders them");
struct VerdictSteps {
  std::array<std::uint64_t, 256> counts{};
  std::array<std::uint64_t, 256> not_accepted{};
};
inline constexpr VerdictSteps VERDICT_STEPS = [] {
  VerdictSteps steps;
  for (std::size_t v = 0; v < steps.counts.size(); ++v) {
    const VerdictEffect effect = VERDICT_EFFECTS[v];
    steps.counts[v] = effect.accepted * ACCEPTED_ONE +
                      effect.rejected * static_cast<std::uint64_t>(REJECT_PENALTY);
    steps.not_accepted[v] = effect.accepted != 0 ? 0 : ACCEPTED_ONE;
  }
  return steps;
}();

// Adds to penalty_time, for each run of one contestant and problem in the ordered entries, its
// first accepted entry's time and the cost of the run's rejected entries before it. With no
// branch on the data: `kept_within_run(before, entry_run, run)` is `before`, or 0 where
// entry_run is not run. An entry is the run's first accepted one when it is accepted and the
// counts hold no accepted entry, which the sign of one subtraction tells.
template <std::uint64_t (*kept_within_run)(std::uint64_t, std::uint64_t, std::uint64_t)>
void add_up_runs(CaseTables& tables) {
  std::uint64_t run = 0;     // the contestant and problem of the run, as one number
  std::uint64_t before = 0;  // the counts of the run's entries so far
  for (int i = 1; i <= tables.submission_count; ++i) {
    const Submission& entry = tables.submissions[i];
    std::uint64_t entry_run;
    std::memcpy(&entry_run, &entry.contestant, sizeof entry_run);  // contestant and problem
    before = kept_within_run(before, entry_run, run);
    run = entry_run;
    const auto verdict = static_cast<unsigned char>(entry.verdict);
    // All ones when this is the run's first accepted entry: accepted, and no accepted one before.
    const std::int64_t first =
        static_cast<std::int64_t>((before | VERDICT_STEPS.not_accepted[verdict]) - ACCEPTED_ONE) >>
        63;
    const auto rejects_cost = static_cast<std::int64_t>(static_cast<std::uint32_t>(before));
    tables.penalty_time[entry.contestant] += (entry.time + rejects_cost) & first;
    before += VERDICT_STEPS.counts[verdict];
  }
}

}  // namespace accounting

// The portable accounting kernel (stage_kernels.h).
void accumulate_penalties_portable(CaseTables& tables);
