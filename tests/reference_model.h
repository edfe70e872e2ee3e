// A second scoreboard, deliberately plain: the procedures as they are worded, one line at a time,
// exchange sorts and all 100 slots, with no care for speed. Tests and the fuzzer compare the
// program against it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The whole output for `input`, cut after `output_limit` bytes (a count of 2^31 - 1 with no
// cases would otherwise write 2 GiB).
std::string reference_scoreboard(std::string_view input, std::size_t output_limit);
