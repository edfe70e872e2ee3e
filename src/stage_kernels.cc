// The one selection point: which kernel table the stages use. Every other file in src/ but
// those in src/x86/ is portable C++.
#include "stage_kernels.h"

#include <array>
#include <cassert>
#include <span>

#include "stage_kernels_testing.h"
#include "standings_ranking_procedure.h"
#include "submission_keys.h"
#include "submission_reader.h"

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
#include "x86/kernels.h"
#endif

namespace {

// Every table this build has, the best first.
constexpr std::array BUILT_KERNELS = {
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
    &AVX2_KERNELS,
    &X86_64_KERNELS,
#endif
    &PORTABLE_KERNELS,
};

const StageKernels& best_for_this_cpu() {
  for (const StageKernels* kernels : BUILT_KERNELS) {
    if (kernels->runs_here()) return *kernels;
  }
  return PORTABLE_KERNELS;
}

}  // namespace

// The portable table until start-up has chosen, so that a stage run before that is still right.
constinit const StageKernels* stage_kernels_choice::active = &PORTABLE_KERNELS;

namespace {
[[maybe_unused]] const bool chosen = (stage_kernels_choice::active = &best_for_this_cpu(), true);
// What start-up chose, defined after the choice and so set once it is made, for the test that
// checks it.
const StageKernels* const chosen_at_start = stage_kernels_choice::active;
}  // namespace

const StageKernels PORTABLE_KERNELS = {
    .name = "portable",
    .runs_here = runs_on_every_cpu,
    .read_tidy_lines = read_tidy_lines_portable,
    .order_entries = order_entries_portable,
    .rank_places = rank_places_portable,
};

bool runs_on_every_cpu() { return true; }

std::span<const StageKernels* const> built_stage_kernels() { return BUILT_KERNELS; }

const StageKernels& stage_kernels_at_start() { return *chosen_at_start; }

void use_stage_kernels(const StageKernels& kernels) {
  assert(kernels.runs_here());
  stage_kernels_choice::active = &kernels;
}
