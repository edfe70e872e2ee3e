// x86-64 accounting kernel (stage_kernels.h): the walk of accounting_walk.h with a run's counts
// cleared at its start by one conditional move, where GCC makes a branch (mispredicted, since
// run starts follow no pattern) or a four-instruction mask of the portable form. Same value as
// the mask: the counts, or 0 where the entry starts a new run.
// Tests: the whole suite on the x86-64 and avx2 tables. Bench: stages_bench BM_AccumulatePenalties.
#include <cstdint>

#include "accounting_walk.h"
#include "x86/kernels.h"

namespace {

std::uint64_t kept_within_run(std::uint64_t before, std::uint64_t entry_run, std::uint64_t run) {
  asm("cmpq %[run], %[entry_run]\n\t"
      "cmovneq %[zero], %[before]"
      : [before] "+r"(before)
      : [entry_run] "r"(entry_run), [run] "r"(run), [zero] "r"(std::uint64_t{0})
      : "cc");
  return before;
}

}  // namespace

void accumulate_penalties_x86_64(CaseTables& tables) {
  accounting::add_up_runs<kept_within_run>(tables);
}
