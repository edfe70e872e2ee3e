// The x86-64 kernel tables: what each takes from this folder, and what from the portable code.
#include "x86/kernels.h"

#include "submission_keys.h"
#include "submission_reader.h"

namespace {

bool has_avx2_bmi_bmi2() {
  __builtin_cpu_init();  // may run before the runtime's own constructors
  // An int in GCC, a bool in clang: each is taken as a bool.
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool bmi = __builtin_cpu_supports("bmi");
  const bool bmi2 = __builtin_cpu_supports("bmi2");
  return avx2 && bmi && bmi2;
}

}  // namespace

const StageKernels X86_64_KERNELS = {
    .name = "x86-64",
    .runs_here = runs_on_every_cpu,
    .read_tidy_lines = read_tidy_lines_portable,
    .order_entries = order_entries_portable,
    .rank_places = rank_places_x86_64,
};

const StageKernels AVX2_KERNELS = {
    .name = "avx2",
    .runs_here = has_avx2_bmi_bmi2,
    .read_tidy_lines = read_tidy_lines_avx2,
    .order_entries = order_entries_avx2,
    .rank_places = rank_places_x86_64,
};
