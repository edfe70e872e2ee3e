// A second scoreboard, deliberately plain: the procedures as they are worded, one line at a time,
// exchange sorts and all 100 slots, with no care for speed. Tests and the fuzzer compare the
// program against it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What one case the model read was like, so that a test can tell which shapes it compared.
struct ModelCaseShape {
  int stored = 0;    // entries kept in the table
  int offered = 0;   // lines that would have been kept had there been room
  int present = 0;   // contestants present
  bool tie = false;  // two present contestants with equal solved counts (one or more)
                     // and equal penalties
};

// One present contestant's counts, as the ranking's tests give them.
struct ModelStanding {
  int contestant = 0;  // 1..100
  long long solved = 0;
  long long penalty = 0;
};

// The ranking procedure as worded, over slots 1..100 (slot k holding contestant k, occupied when
// `standings` names k): the contestants of the occupied slots in slot order once it has run.
std::vector<int> reference_ranking(const std::vector<ModelStanding>& standings);

// The whole output for `input`, cut after `output_limit` bytes (a count of 2^31 - 1 with no
// cases would otherwise write 2 GiB). When `shapes` is given, it gets one entry per case read.
std::string reference_scoreboard(std::string_view input, std::size_t output_limit,
                                 std::vector<ModelCaseShape>* shapes = nullptr);
