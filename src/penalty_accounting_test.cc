/*
 * Runs short judge logs through reading, ordering and accounting, then compares one contestant's
 * solved count and penalty with totals worked out by hand. The table of cases covers ties, neutral
 * verdicts, negative times and the separation of runs; the last test fills the submission table.
 */
#include "penalty_accounting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "stream_doubles.h"
#include "submission_reader.h"

namespace {

// The tables after reading `log` as one case and accounting it.
CaseTables account(std::string_view log) {
  PieceSource source(log, INPUT_BLOCK_SIZE);
  TextInput input(source);
  CaseTables tables;
  // run_scoreboard passes true for the first case alone, so false reads the log as a later case.
  read_submissions(input, tables, false);
  order_submissions(tables);
  accumulate_penalties(tables);
  return tables;
}

struct PenaltyCase {
  const char* name;
  std::string log;
  int contestant;
  int solved;
  std::int64_t penalty;
};

// Entries count in time order, not log order: accepts at 30 and 15 with rejects at 20 and 10 give
// 15 + 20 = 35. At equal times the accept goes first, so the reject beside it is free.
const PenaltyCase kPenaltyCases[] = {
    {"two rejects before the accept", "1 1 10 I\n1 1 20 I\n1 1 30 C\n", 1, 1, 70},
    {"reject and accept at one time", "1 1 10 I\n1 1 10 C\n", 1, 1, 10},
    {"accept and reject at one time", "1 1 10 C\n1 1 10 I\n", 1, 1, 10},
    {"reject after the accept is free", "1 1 25 C\n1 1 40 I\n", 1, 1, 25},
    {"earliest accept counts", "1 1 30 C\n1 1 15 C\n", 1, 1, 15},
    {"rejects between two accepts", "1 1 30 C\n1 1 20 I\n1 1 15 C\n1 1 10 I\n", 1, 1, 35},
    {"never accepted costs nothing", "1 1 10 I\n1 1 20 I\n", 1, 0, 0},
    {"neutral verdicts cost nothing", "1 1 5 E\n1 1 6 i\n1 1 7 c\n1 1 8 C\n", 1, 1, 8},
    {"accepted at time 0", "1 1 0 C\n", 1, 1, 0},
    {"negative times add as they are", "1 1 -5 I\n1 1 -3 C\n", 1, 1, 17},
    {"problems are accounted apart", "2 1 10 I\n2 2 11 I\n2 1 12 C\n2 3 1 I\n2 2 14 C\n", 2, 2, 66},
    {"contestants are accounted apart", "1 1 10 I\n2 1 5 C\n1 1 20 C\n2 1 1 I\n", 1, 1, 40},
    {"every problem at the 32-bit limit",
     "5 1 2147483647 C\n5 2 2147483647 C\n5 3 2147483647 C\n5 4 2147483647 C\n"
     "5 5 2147483647 C\n5 6 2147483647 C\n5 7 2147483647 C\n5 8 2147483647 C\n"
     "5 9 2147483647 C\n",
     5, 9, 19327352823},
};

TEST(AccumulatePenalties, AddsAcceptedTimeAndEarlierRejects) {
  for (const PenaltyCase& c : kPenaltyCases) {
    SCOPED_TRACE(c.name);
    const CaseTables tables = account(c.log);
    EXPECT_EQ(tables.solved_count[c.contestant], c.solved);
    EXPECT_EQ(tables.penalty_time[c.contestant], c.penalty);
  }
}

TEST(AccumulatePenalties, ManyRejectsAtTheLimitDoNotOverflow) {
  std::string log;
  // With the accept, 999 rejects make exactly MAX_SUBMISSIONS entries; their extreme times only
  // sort them first and never enter the penalty.
  for (int i = 0; i < 999; ++i) log += "3 4 -2147483648 I\n";
  log += "3 4 2147483647 C\n";
  const CaseTables tables = account(log);
  EXPECT_EQ(tables.penalty_time[3], 2147503627);  // 2147483647 + 20 * 999
}

}  // namespace
