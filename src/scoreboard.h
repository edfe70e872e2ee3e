// The whole run: the case count, then every case through reading, ordering and accounting,
// ranking and printing, one case at a time.
#pragma once

#include <cstdint>

#include "byte_stream.h"
#include "text_input.h"

// Which stream failed, if one did; malformed log content is never a failure.
enum class RunFailure { none, read, write };

struct RunOutcome {
  RunFailure failure = RunFailure::none;
  int error = 0;  // errno of the failed transfer
};

// Reads the count line: a decimal integer after any white space, then the rest of its line.
// Returns 0 (no case) when the line holds no number, a negative one, or one past 32 bits.
std::int32_t read_case_count(TextInput& input);

// Reads a whole judge log from `input` and writes every case's standings to `output`. Stops at
// the first failed read or write, after writing what it had.
RunOutcome run_scoreboard(ByteSource& input, ByteSink& output);
