#include "submission_ordering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "submission_keys.h"

namespace {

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
  // The first this many entries put in time order, as judges write them, which the ordering
  // sorts by other means than a log in no order.
  int in_time_order = 0;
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
    {"many runs in time order, ties", 0, 300, 1000, 100, 9, 0, 1000},
    {"a few runs in time order, many ties", 0, 20, 1000, 5, 2, 0, 1000},
    {"many runs in time order, wide times", -2147483648LL, 2147483647, 1000, 100, 9, 0, 1000},
    {"one run in time order, times 0 and 1", 0, 1, 1000, 1, 1, 0, 1000},
    {"65 entries in time order", 0, 5, 65, 4, 3, 0, 65},
    {"in time order for 64 lines, then not", 0, 1000, 1000, 20, 9, 0, 64},
};

// Pairs of entries of one run that stand in the wrong order: what sorting the runs by insertion
// moves.
long long inversions_within_runs(const std::vector<Submission>& input) {
  long long inversions = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    for (std::size_t j = i + 1; j < input.size(); ++j) {
      inversions += input[i].contestant == input[j].contestant &&
                            input[i].problem == input[j].problem &&
                            order_key(input[j]) < order_key(input[i])
                        ? 1
                        : 0;
    }
  }
  return inversions;
}

// Orders `input` as one case's table, and checks it against a stable sort.
void expect_stable_order(const std::vector<Submission>& input) {
  CaseTables tables;
  tables.submission_count = static_cast<std::int32_t>(input.size());
  std::ranges::copy(input, tables.submissions.begin() + 1);
  order_submissions(tables);
  std::vector<Submission> expected = input;
  std::ranges::stable_sort(
      expected, [](const auto& a, const auto& b) { return order_key(a) < order_key(b); });
  for (std::size_t i = 0; i < input.size(); ++i) {
    ASSERT_EQ(whole_entry(tables.submissions[i + 1]), whole_entry(expected[i]))
        << "entry " << i + 1;
  }
}

// One entry differs from all the others in one part of the order only (the acceptance and the
// low bits of the time, the middle or the high bits of the time, or the contestant and problem),
// either having bits that no other has there or lacking bits that all others have. It stands at
// each position in turn, so that every lane of a form that packs, ranks or places entries four
// or eight at a time, or unrolls by four, and that combines their keys (an OR, an AND, a count),
// is the only one to see it; the sizes lie on both sides of where the sort changes method, with
// a last group of every length.
struct OddEntry {
  const char* name;
  Submission others;
  Submission odd;
};
const OddEntry kOddEntries[] = {
    {"acceptance and low time bits, set in one", {2, 1, 0, 'C'}, {2, 1, 5, 'I'}},
    {"acceptance and low time bits, clear in one", {2, 1, 5, 'I'}, {2, 1, 0, 'C'}},
    {"time bits 10 to 20, set in one", {2, 1, 0, 'I'}, {2, 1, 7 << 10, 'I'}},
    {"time bits 10 to 20, clear in one", {2, 1, 7 << 10, 'I'}, {2, 1, 0, 'I'}},
    {"time bits 21 to 30, set in one", {2, 1, 0, 'I'}, {2, 1, 3 << 21, 'I'}},
    {"time bits 21 to 30, clear in one", {2, 1, 3 << 21, 'I'}, {2, 1, 0, 'I'}},
    {"contestant and problem, set in one", {1, 1, 0, 'I'}, {1, 5, 0, 'I'}},
    {"contestant and problem, clear in one", {1, 5, 0, 'I'}, {1, 1, 0, 'I'}},
};

TEST(OrderSubmissions, FindsTheOneEntryThatDiffersAtEveryPosition) {
  const int sizes[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,
                       14, 15, 16, 17, 63, 64, 65, 66, 67, 68, 100, 1000};
  for (const OddEntry& fixture : kOddEntries) {
    SCOPED_TRACE(fixture.name);
    for (const int n : sizes) {
      for (int at = 0; at < n; ++at) {
        if (at >= 9 && at < n - 9) continue;  // every lane is met near either end
        std::vector<Submission> input(static_cast<std::size_t>(n), fixture.others);
        input[static_cast<std::size_t>(at)] = fixture.odd;
        SCOPED_TRACE(testing::Message() << n << " entries, the odd one at " << at + 1);
        expect_stable_order(input);
      }
    }
  }
}

TEST(OrderSubmissions, GivesWhatAStableSortGives) {
  std::mt19937 random(7);
  // Logs in time order whose runs are sorted by a few moves of an accepted entry before rejected
  // ones of its time, and logs that take more moves than the ordering allows that way.
  bool few_moves = false, many_moves = false;
  const char verdicts[] = {'C', 'I', 'E', 'C', 'I', 'c'};
  for (const OrderShape& shape : kOrderShapes) {
    SCOPED_TRACE(shape.name);
    for (int round = 0; round < 20; ++round) {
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
      std::ranges::sort(input.begin(), input.begin() + shape.in_time_order, {},
                        [](const Submission& s) { return s.time; });
      if (shape.in_time_order == shape.entries &&
          shape.entries >= submission_keys::RADIX_SORT_MIN) {
        const long long moves = inversions_within_runs(input);
        const long long allowed =
            std::int64_t{submission_keys::INSERTION_MOVES_PER_KEY} * shape.entries;
        few_moves |= moves > 0 && moves <= allowed;
        many_moves |= moves > allowed;
      }
      SCOPED_TRACE(testing::Message() << "round " << round);
      expect_stable_order(input);
    }
  }
  EXPECT_TRUE(few_moves && many_moves) << "the logs in time order must reach both";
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

// By the 0-1 principle, a network of comparators that sorts every input of two values sorts
// every input. Each network also leaves the key after its last alone: one below every other,
// which any comparator that reached it would take in.
TEST(SortingNetwork, SortsEveryInputOfTwoValuesAndNoKeyPastItsOwn) {
  using submission_keys::NETWORK_MAX;
  using submission_keys::NETWORK_SORTS;
  for (int n = 0; n <= NETWORK_MAX; ++n) {
    for (std::uint32_t twos = 0; twos < std::uint32_t{1} << n; ++twos) {
      std::array<std::uint64_t, NETWORK_MAX + 1> keys{};
      for (int i = 0; i < n; ++i) keys[static_cast<std::size_t>(i)] = 1 + ((twos >> i) & 1);
      keys[static_cast<std::size_t>(n)] = 0;
      NETWORK_SORTS[static_cast<std::size_t>(n)](keys.data());
      const int ones = n - std::popcount(twos);
      for (int i = 0; i <= n; ++i) {
        const std::uint64_t expected = i == n ? 0 : i < ones ? 1 : 2;
        ASSERT_EQ(keys[static_cast<std::size_t>(i)], expected)
            << n << " keys, twos at bits " << twos << ", key " << i;
      }
    }
  }
}

// The bucket starts, with the one bucket that holds more keys at every position near either end
// in turn.
TEST(CountsToStarts, SumsTheCountsBeforeEveryBucket) {
  for (const std::size_t buckets : {1U, 2U, 4U, 8U, 16U, 64U, 256U, 2048U}) {
    for (std::size_t at = 0; at < buckets; ++at) {
      if (at >= 17 && at + 17 < buckets) continue;  // every lane is met near either end
      std::vector<int> counts(buckets, 1);
      counts[at] = 5;
      counts_to_starts(counts.data(), buckets);
      for (std::size_t v = 0; v < buckets; ++v) {
        const auto expected = static_cast<int>(v + (v > at ? 4 : 0));
        ASSERT_EQ(counts[v], expected)
            << buckets << " buckets, 5 keys in bucket " << at << ", bucket " << v;
      }
    }
  }
}

}  // namespace
