#include "x86/kernels.h"

#include <gtest/gtest.h>

#include <string>

#include "stage_kernels_testing.h"

namespace {

// On a CPU with AVX2, BMI and BMI2, start-up takes the avx2 table, which must say it runs here;
// elsewhere the x86-64 one. Asked of the CPU here apart from the tables' own check.
TEST(X86Kernels, StartUpTakesTheVectorTableWhereTheCpuHasIt) {
  __builtin_cpu_init();
  // An int in GCC, a bool in clang: each is taken as a bool.
  const bool avx2 = __builtin_cpu_supports("avx2");
  const bool bmi = __builtin_cpu_supports("bmi");
  const bool bmi2 = __builtin_cpu_supports("bmi2");
  const bool vectors = avx2 && bmi && bmi2;
  EXPECT_EQ(AVX2_KERNELS.runs_here(), vectors);
  EXPECT_TRUE(X86_64_KERNELS.runs_here());
  EXPECT_EQ(std::string(stage_kernels_at_start().name), vectors ? "avx2" : "x86-64");
}

}  // namespace
