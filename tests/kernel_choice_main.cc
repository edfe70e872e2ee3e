// The test program's entry: GoogleTest's, with one more flag, --kernels=TABLE, that runs every
// test on that kernel table (stage_kernels.h) instead of the one this CPU would choose. ctest
// runs the suite once per table that the build has; on a CPU that cannot run a table, every test
// of that run is skipped, saying why.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "stage_kernels_testing.h"

namespace {

class SkipEverything final : public testing::Environment {
 public:
  explicit SkipEverything(std::string why) : why_(std::move(why)) {}
  void SetUp() override { GTEST_SKIP() << why_; }

 private:
  std::string why_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    constexpr std::string_view flag = "--kernels=";
    const std::string_view arg = argv[i];
    if (arg.substr(0, flag.size()) != flag) continue;
    const std::string_view name = arg.substr(flag.size());
    const StageKernels* chosen = nullptr;
    for (const StageKernels* kernels : built_stage_kernels()) {
      if (kernels->name == name) chosen = kernels;
    }
    if (chosen == nullptr) {
      std::fprintf(stderr, "no kernel table is named \"%.*s\" in this build\n",
                   static_cast<int>(name.size()), name.data());
      return 2;
    }
    if (chosen->runs_here()) {
      use_stage_kernels(*chosen);
    } else {
      testing::AddGlobalTestEnvironment(
          new SkipEverything("this CPU cannot run the " + std::string(name) + " kernels"));
    }
  }
  return RUN_ALL_TESTS();
}
