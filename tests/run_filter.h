// Running the whole filter in-process on a string, and the row type of whole-run case tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scoreboard.h"
#include "text_input.h"

struct FilterRun {
  RunOutcome outcome;
  std::string output;
};

// Runs the filter on `log`, served `piece` bytes per read, into a sink that takes everything
// until it holds `output_limit` bytes and then fails with ENOSPC, as a full disk does.
FilterRun run_filter(std::string_view log, std::size_t piece = INPUT_BLOCK_SIZE,
                     std::size_t output_limit = std::string::npos,
                     OutputFlush flush = OutputFlush::in_blocks);

// The same, on `log` served in short reads of 1 to `longest` bytes whose lengths `seed` draws.
FilterRun run_filter_in_short_reads(std::string_view log, std::uint64_t seed, std::size_t longest,
                                    std::size_t output_limit = std::string::npos);

// One row of a table of whole runs: what it shows, the log, and the output it must give.
struct LogCase {
  const char* name;
  std::string log;
  std::string output;
};
