#include "penalty_accounting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "stream_doubles.h"
#include "submission_reader.h"

namespace {

// The tables after reading `log` as one case and accounting it.
CaseTables account(std::string_view log) {
  PieceSource source(log, INPUT_BLOCK_SIZE);
  TextInput input(source);
  CaseTables tables;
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
  for (int i = 0; i < 999; ++i) log += "3 4 -2147483648 I\n";
  log += "3 4 2147483647 C\n";
  const CaseTables tables = account(log);
  EXPECT_EQ(tables.penalty_time[3], 2147503627);  // 2147483647 + 20 * 999
}

// The sort key: contestant, problem, time, and an accepted entry before any other.
auto order_key(const Submission& s) {
  return std::tuple(s.contestant, s.problem, s.time, s.verdict != ACCEPTED);
}
auto whole_entry(const Submission& s) {
  return std::tuple(s.contestant, s.problem, s.time, s.verdict);
}

struct OrderShape {
  const char* name;
  std::int64_t time_low, time_high;  // times drawn from time_low..time_high
  int entries;
  int contestants;  // drawn from 1..contestants
  int problems;     // drawn from 1..problems
  // The one entry that stands out, when not 0: the first (1) or the last (2) is the only one
  // with its time and verdict, so that a sort that overlooks it leaves it in place.
  int odd_one = 0;
};

// Sizes on both sides of 64, where the sort changes method, and times narrow and wide, positive
// and negative, so that the sort key varies in few and in many of its parts.
const OrderShape kOrderShapes[] = {
    {"a few entries", 0, 5, 5, 3, 2},
    {"63 entries", 0, 5, 63, 4, 3},
    {"64 entries", 0, 5, 64, 4, 3},
    {"65 entries", 0, 5, 65, 4, 3},
    {"one run, small times", 0, 1000, 1000, 1, 1},
    {"many runs, small times", 0, 1000, 1000, 100, 9},
    {"many runs, times below 2^20", 0, 1 << 20, 1000, 100, 9},
    {"one run, times below 2^20", 0, 1 << 20, 1000, 1, 1},
    {"one run, times 0 and 1: four buckets", 0, 1, 1000, 1, 1},
    {"many runs, negative and wide times", -2147483648LL, 2147483647, 1000, 100, 9},
    {"one run, negative times", -2147483648LL, -1, 1000, 1, 1},
    {"63 entries, wide times", -2147483648LL, 2147483647, 63, 100, 9},
    {"64 entries, only the first stands out", 10, 10, 64, 1, 1, 1},
    {"64 entries, only the last stands out", 10, 10, 64, 1, 1, 2},
    {"1000 entries, only the first stands out", 10, 10, 1000, 1, 1, 1},
    {"63 entries, only the first stands out", 10, 10, 63, 1, 1, 1},
};

TEST(OrderSubmissions, GivesWhatAStableSortGives) {
  std::mt19937 random(7);
  const char verdicts[] = {'C', 'I', 'E', 'C', 'I', 'c'};
  for (const OrderShape& shape : kOrderShapes) {
    SCOPED_TRACE(shape.name);
    for (int round = 0; round < 20; ++round) {
      CaseTables tables;
      tables.submission_count = shape.entries;
      std::vector<Submission> input;
      for (int i = 1; i <= shape.entries; ++i) {
        Submission s{std::uniform_int_distribution<std::int32_t>(1, shape.contestants)(random),
                     std::uniform_int_distribution<std::int32_t>(1, shape.problems)(random),
                     static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(
                         shape.time_low, shape.time_high)(random)),
                     verdicts[random() % sizeof verdicts]};
        if (shape.odd_one != 0) s.verdict = REJECTED;
        input.push_back(s);
      }
      if (shape.odd_one != 0) {
        Submission& odd = shape.odd_one == 1 ? input.front() : input.back();
        odd.time = shape.odd_one == 1 ? 30 : 5;
        odd.verdict = ACCEPTED;
      }
      std::copy(input.begin(), input.end(), tables.submissions.begin() + 1);
      order_submissions(tables);
      const std::vector<Submission> output(tables.submissions.begin() + 1,
                                           tables.submissions.begin() + 1 + shape.entries);

      // As a stable sort leaves them: in order, none lost or doubled, and entries of the same
      // contestant, problem, time and acceptance in the order they came.
      std::vector<Submission> expected = input;
      std::stable_sort(expected.begin(), expected.end(),
                       [](const auto& a, const auto& b) { return order_key(a) < order_key(b); });
      for (std::size_t i = 0; i < output.size(); ++i) {
        ASSERT_EQ(whole_entry(output[i]), whole_entry(expected[i]))
            << "round " << round << ", entry " << i + 1;
      }
    }
  }
}

TEST(OrderSubmissions, TheShapesReachWhatTheyName) {
  // The wide rows must hold times that differ in their high bits and cross zero.
  bool negative = false, past_2_20 = false, crossing = false;
  for (const OrderShape& shape : kOrderShapes) {
    negative |= shape.time_high < 0;
    past_2_20 |= shape.time_high - shape.time_low > (1 << 20);
    crossing |= shape.time_low < 0 && shape.time_high > 0;
  }
  EXPECT_TRUE(negative && past_2_20 && crossing);
}

}  // namespace
