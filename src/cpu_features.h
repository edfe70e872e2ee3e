// What the CPU offers the x86-64 paths (the build option SCOREBOARD_X86_PATHS on x86-64), found
// once: the one place that asks.
#pragma once

struct CpuFeatures {
  bool avx2 = false;
  bool bmi = false;
  bool bmi2 = false;
};

// The features of this CPU that the x86-64 paths use; none in a build without those paths.
const CpuFeatures& cpu_features();
