#include "stage_kernels.h"

#include <gtest/gtest.h>

#include <string>

#include "stage_kernels_testing.h"

namespace {

// Start-up takes the best table this CPU runs: the first of the build's, best first, whose
// runs_here() holds. The program runs the same start-up as this test program.
TEST(StageKernels, StartUpChoosesTheBestTableThisCpuRuns) {
  const StageKernels* best = nullptr;
  for (const StageKernels* kernels : built_stage_kernels()) {
    if (kernels->runs_here()) {
      best = kernels;
      break;
    }
  }
  ASSERT_NE(best, nullptr) << "the portable table runs everywhere";
  EXPECT_EQ(std::string(stage_kernels_at_start().name), best->name);
  EXPECT_EQ(&stage_kernels_at_start(), best);
}

TEST(StageKernels, ThePortableTableIsBuiltAndLast) {
  const auto built = built_stage_kernels();
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.back(), &PORTABLE_KERNELS);
  EXPECT_TRUE(PORTABLE_KERNELS.runs_here());
}

}  // namespace
