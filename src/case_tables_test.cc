#include "case_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The contestants a walk visits, in its order.
std::vector<int> walked(const ContestantSet& set) {
  std::vector<int> visited;
  set.for_each([&visited](int c) { visited.push_back(c); });
  return visited;
}

struct SetCase {
  const char* name;
  std::vector<int> marks;     // in the order marked, repeats included
  std::vector<int> expected;  // the set in ascending order
};

std::vector<int> everyone() {
  std::vector<int> all;
  for (int c = MAX_CONTESTANTS; c >= 1; --c) all.push_back(c);
  return all;
}

std::vector<int> everyone_ascending() {
  std::vector<int> all;
  for (int c = 1; c <= MAX_CONTESTANTS; ++c) all.push_back(c);
  return all;
}

// Sets in the first word alone, the second alone and both, with every border between and at
// their ends. Each case is marked into the set the case before it left, cleared, as a run does.
TEST(ContestantSet, WalksInAscendingOrder) {
  const std::vector<SetCase> cases = {
      {"none", {}, {}},
      {"first alone", {1}, {1}},
      {"last of the first word", {63}, {63}},
      {"first of the second word", {64}, {64}},
      {"last alone", {100}, {100}},
      {"both ends", {100, 1}, {1, 100}},
      {"across the border", {64, 63, 64, 63}, {63, 64}},
      {"first word only", {40, 2, 63, 2, 17}, {2, 17, 40, 63}},
      {"second word only", {99, 64, 100, 70}, {64, 70, 99, 100}},
      {"the first word's last empties it", {5, 63, 80}, {5, 63, 80}},
      {"one in the first, many in the second", {90, 3, 65, 64, 77, 100}, {3, 64, 65, 77, 90, 100}},
      {"many in the first, one in the second", {64, 1, 2, 62, 30}, {1, 2, 30, 62, 64}},
      {"everyone", everyone(), everyone_ascending()},
      {"none again", {}, {}},
      {"one after everyone", {77}, {77}},
  };
  ContestantSet set;
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    set.clear();
    for (const int contestant : c.marks) set.mark(contestant);
    set.make_list();
    EXPECT_EQ(walked(set), c.expected);
    EXPECT_EQ(walked(set), c.expected) << "the second walk";
    EXPECT_EQ(set.size(), static_cast<int>(c.expected.size()));
    for (int contestant = 0; contestant <= MAX_CONTESTANTS; ++contestant) {
      const bool present = std::ranges::find(c.expected, contestant) != c.expected.end();
      EXPECT_EQ(set[contestant], present ? 1 : 0) << contestant;
    }
  }
}

// A copy walks as the set it was copied from.
TEST(ContestantSet, CopiesWalkAsTheOriginal) {
  ContestantSet set;
  for (const int c : {9, 64, 3}) set.mark(c);
  set.make_list();
  const ContestantSet copy = set;
  EXPECT_EQ(walked(set), (std::vector<int>{3, 9, 64}));
  EXPECT_EQ(walked(copy), (std::vector<int>{3, 9, 64}));
}

// The list is made by a step of its own: a walk after a mark that no make_list followed would
// miss that mark, and is refused where asserts are live.
TEST(ContestantSetDeathTest, AWalkAfterAMarkNeedsMakeList) {
  ContestantSet set;
  set.mark(5);
  EXPECT_DEBUG_DEATH(set.for_each([](int) {}), "make_list comes before the walks");
  set.make_list();
  EXPECT_EQ(walked(set), std::vector<int>{5});
}

}  // namespace
