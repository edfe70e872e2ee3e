// libFuzzer target over the whole in-memory run, on every kernel table this CPU runs, each time
// read in one block and in short reads whose lengths the input draws, so that block ends fall
// everywhere in it. Besides what the sanitizers catch, it checks what must hold of the output for
// any input, and that the plain reference model agrees.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "reference_model.h"
#include "run_filter.h"
#include "stage_kernels_testing.h"

namespace {

// Enough output for many cases; past it the sink fails and the run stops, as it would on a
// full disk, so that a count of 2^31 - 1 ends quickly.
constexpr std::size_t OUTPUT_LIMIT = 16 * 1024;

[[noreturn]] void fail(const char* what, std::string_view near) {
  std::fprintf(stderr, "scoreboard_fuzz: %s near \"%.*s\"\n", what, static_cast<int>(near.size()),
               near.data());
  std::abort();
}

// A decimal integer with an optional minus sign, and nothing else.
bool read_integer(std::string_view text, long long& value) {
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// One case's standings: lines of three integers, at most 100, each contestant once, solved
// counts 0..9, best first.
void check_block(std::string_view block) {
  std::set<long long> contestants;
  long long previous_solved = 9;
  long long previous_penalty = 0;
  bool first = true;
  while (!block.empty()) {
    const std::size_t newline = block.find('\n');
    const std::string_view line = block.substr(0, newline);
    block.remove_prefix(newline + 1);
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = line.find(' ', space1 + 1);
    long long contestant = 0, solved = 0, penalty = 0;
    if (space1 == std::string_view::npos || space2 == std::string_view::npos ||
        !read_integer(line.substr(0, space1), contestant) ||
        !read_integer(line.substr(space1 + 1, space2 - space1 - 1), solved) ||
        !read_integer(line.substr(space2 + 1), penalty)) {
      fail("a standings line is not three integers", line);
    }
    if (contestant < 1 || contestant > 100) fail("contestant out of range", line);
    if (solved < 0 || solved > 9) fail("solved count out of range", line);
    if (!contestants.insert(contestant).second) fail("contestant written twice", line);
    if (!first &&
        (solved > previous_solved || (solved == previous_solved && penalty < previous_penalty))) {
      fail("standings not best first", line);
    }
    first = false;
    previous_solved = solved;
    previous_penalty = penalty;
  }
  if (contestants.size() > 100) fail("more than 100 lines in a case", "");
}

// Splits the output into cases, each its lines and an empty line; a case cut off by the output
// limit is not checked.
void check_output(std::string_view output) {
  while (!output.empty()) {
    if (output[0] == '\n') {  // a case with nobody present
      output.remove_prefix(1);
      continue;
    }
    const std::size_t end = output.find("\n\n");
    if (end == std::string_view::npos) return;
    check_block(output.substr(0, end + 1));
    output.remove_prefix(end + 2);
  }
}

// The lengths of the short reads, from the input itself (an FNV-1a hash of it), so that as the
// fuzzer mutates an input its block ends move to other bytes: a line, a CR LF pair or a long
// line's tail split between two blocks.
std::uint64_t read_lengths_seed(std::string_view input) {
  std::uint64_t hash = 0xcbf29ce484222325U;
  for (const char byte : input) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3U;
  return hash;
}
constexpr std::size_t LONGEST_SHORT_READ = 64;

void compare(const FilterRun& run, const std::string& expected, const StageKernels& kernels,
             const char* reads) {
  if (run.outcome.failure == RunFailure::read) fail("a memory source failed", "");
  if (run.outcome.failure == RunFailure::write && run.output.size() < OUTPUT_LIMIT) {
    fail("a write failed below the limit", "");
  }
  check_output(run.output);
  if (run.output != expected) {
    fail((std::string("the program and the reference model differ, on the ") + kernels.name +
          " kernels, " + reads)
             .c_str(),
         run.output);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string expected = reference_scoreboard(input, OUTPUT_LIMIT);
  for (const StageKernels* kernels : built_stage_kernels()) {
    if (!kernels->runs_here()) continue;
    use_stage_kernels(*kernels);
    compare(run_filter(input, INPUT_BLOCK_SIZE, OUTPUT_LIMIT), expected, *kernels,
            "read in one block");
    compare(run_filter_in_short_reads(input, read_lengths_seed(input), LONGEST_SHORT_READ,
                                      OUTPUT_LIMIT),
            expected, *kernels, "read in short reads");
  }
  return 0;
}
