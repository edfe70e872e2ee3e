// The whole run: the case count, then every case through reading, ordering and accounting,
// ranking and printing, one case at a time.
#pragma once

#include <cstdint>

#include "byte_stream.h"

// Which stream failed, if one did; malformed log content is never a failure.
enum class RunFailure : std::uint8_t { none, read, write };

struct RunOutcome {
  RunFailure failure = RunFailure::none;
  int error = 0;  // errno of the failed transfer
};

// When the output goes to the sink: in large blocks, or also at the end of every case (for a
// person watching a terminal, who should see each case's standings once the case is complete).
enum class OutputFlush : std::uint8_t { in_blocks, after_each_case };

// Reads a whole judge log from `input` and writes every case's standings to `output`. Stops at
// the first failed read or write, after writing what it had.
RunOutcome run_scoreboard(ByteSource& input, ByteSink& output,
                          OutputFlush flush = OutputFlush::in_blocks);
