/*
 * The first call runs the lambda, under the language's thread-safe initialization of local
 * statics, and every later call returns that same object.
 */
#include "cpu_features.h"

const CpuFeatures& cpu_features() {
  static const CpuFeatures features = [] {
    CpuFeatures found;
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
    __builtin_cpu_init();  // may run before the runtime's own constructors
    found.avx2 = static_cast<bool>(__builtin_cpu_supports("avx2"));
    found.bmi = static_cast<bool>(__builtin_cpu_supports("bmi"));
    found.bmi2 = static_cast<bool>(__builtin_cpu_supports("bmi2"));
#endif
    return found;
  }();
  return features;
}
