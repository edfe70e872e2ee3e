// Hot: accumulate_penalties. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, account_penalties): walk the runs of one contestant
// and problem; where the problem was solved, add the first accepted entry's time and
// REJECT_PENALTY per rejected entry before it.
// Here: one word of counts per run (accounting_walk.h), stepped by each entry's verdict from a
// table, and the first accepted entry found by a sign, so that nothing branches on the data.
// Same result: a run with no accepted entry adds nothing by itself, so the solved lookup is left
// out, and the counts at the first accepted entry are exactly the rejects before it.
// Tests: AccumulatePenalties.*, the property test. Bench: stages_bench BM_AccumulatePenalties.
#include "penalty_accounting.h"

#include <cstdint>

#include "accounting_walk.h"
#include "stage_kernels.h"

namespace {

// `before`, or 0 where `entry_run` is not `run`, as a mask.
std::uint64_t kept_within_run(std::uint64_t before, std::uint64_t entry_run, std::uint64_t run) {
  return before & (0 - static_cast<std::uint64_t>(entry_run == run));
}

}  // namespace

void accumulate_penalties_portable(CaseTables& tables) {
  accounting::add_up_runs<kept_within_run>(tables);
}

void accumulate_penalties(CaseTables& tables) { stage_kernels().accumulate_penalties(tables); }
