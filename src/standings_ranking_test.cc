#include "standings_ranking.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

struct Standing {
  int contestant;
  int solved;
  std::int64_t penalty;
};

// Tables holding `standings` as the counts of present contestants, slots filled.
CaseTables tables_with(const std::vector<Standing>& standings) {
  CaseTables tables;
  for (const Standing& s : standings) {
    tables.contestant_seen.mark(s.contestant);
    tables.solved_count[s.contestant] = s.solved;
    tables.penalty_time[s.contestant] = s.penalty;
  }
  tables.contestant_seen.make_list();
  fill_standings_slots(tables);
  return tables;
}

std::vector<int> ranked_contestants(const std::vector<Standing>& standings) {
  CaseTables tables = tables_with(standings);
  rank_standings(tables);
  std::vector<int> order;
  order.reserve(standings.size());
  tables.contestant_seen.for_each([&](int k) { order.push_back(tables.slot_contestant[k]); });
  return order;
}

struct RankCase {
  const char* name;
  std::vector<Standing> standings;
  std::vector<int> order;
};

const RankCase kRankCases[] = {
    {"one contestant", {{42, 0, 0}}, {42}},
    {"all tied keep number order", {{3, 1, 10}, {8, 1, 10}, {50, 1, 10}}, {3, 8, 50}},
    {"two tied", {{2, 1, 5}, {3, 1, 5}}, {2, 3}},
    {"ties moved by others", {{1, 1, 10}, {2, 2, 30}, {3, 2, 30}, {4, 3, 3}}, {4, 3, 2, 1}},
    {"solved counts first", {{5, 1, 0}, {7, 2, 0}, {9, 0, 0}}, {7, 5, 9}},
    {"more solved beats less penalty", {{1, 1, 1}, {2, 2, 1000}}, {2, 1}},
    {"less penalty first", {{1, 2, 90}, {2, 2, 40}, {3, 2, 60}}, {2, 3, 1}},
    {"penalties past 32 bits", {{1, 9, 19327352823}, {2, 9, 19327352822}}, {2, 1}},
    // The largest penalties accounting can leave: nine times at either 32-bit limit, 999
    // rejects of 20. Solved counts must still come first.
    {"extreme penalties",
     {{1, 8, -19327352832}, {2, 9, 19327372803}, {3, 8, -19327352831}},
     {2, 1, 3}},
    {"slots at both ends", {{100, 1, 1}, {1, 0, 0}}, {100, 1}},
};

TEST(RankStandings, LeavesTheExchangeOrder) {
  for (const RankCase& c : kRankCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ranked_contestants(c.standings), c.order);
  }
}

TEST(RankStandings, MovesCountsWithTheirContestant) {
  CaseTables tables = tables_with({{5, 1, 20}, {7, 2, 30}});
  rank_standings(tables);
  EXPECT_EQ(tables.slot_contestant[5], 7);
  EXPECT_EQ(tables.solved_count[5], 2);
  EXPECT_EQ(tables.penalty_time[5], 30);
  EXPECT_EQ(tables.slot_contestant[7], 5);
  EXPECT_EQ(tables.solved_count[7], 1);
  EXPECT_EQ(tables.penalty_time[7], 20);
  EXPECT_EQ(tables.contestant_seen[5], 1);
  EXPECT_EQ(tables.contestant_seen[6], 0);
}

// The exchange procedure as worded: every slot 1..100 visited, unoccupied ones skipped.
std::vector<int> ranked_over_all_slots(const std::vector<Standing>& standings) {
  std::vector<int> seen(MAX_CONTESTANTS + 1), contestant(MAX_CONTESTANTS + 1),
      solved(MAX_CONTESTANTS + 1);
  std::vector<std::int64_t> penalty(MAX_CONTESTANTS + 1);
  for (const Standing& s : standings) {
    seen[s.contestant] = 1;
    solved[s.contestant] = s.solved;
    penalty[s.contestant] = s.penalty;
  }
  for (int k = 1; k <= MAX_CONTESTANTS; ++k) contestant[k] = k;
  for (int i = 1; i <= MAX_CONTESTANTS; ++i) {
    if (seen[i] == 0) continue;
    for (int j = i + 1; j <= MAX_CONTESTANTS; ++j) {
      if (seen[j] == 0) continue;
      if (solved[i] < solved[j] || (solved[i] == solved[j] && penalty[i] > penalty[j])) {
        std::swap(contestant[i], contestant[j]);
        std::swap(solved[i], solved[j]);
        std::swap(penalty[i], penalty[j]);
      }
    }
  }
  std::vector<int> order;
  for (int k = 1; k <= MAX_CONTESTANTS; ++k) {
    if (seen[k] != 0) order.push_back(contestant[k]);
  }
  return order;
}

// Every number of contestants from a few to a hundred, so that both forms of the procedure run
// (the vector form on x86-64 from 32 on), with sweeps cut short at every point.
// In every other round most contestants share the lowest standing, as those who solved nothing
// do, so that the passes left out after the higher ones have had theirs are many.
TEST(RankStandings, MatchesTheProcedureOverAllSlotsOnRandomTies) {
  std::mt19937 random(2024);
  int few = 0;
  int many = 0;
  int mostly_lowest = 0;
  for (int round = 0; round < 1000; ++round) {
    std::vector<Standing> standings;
    const unsigned density = random() % 100 + 1;
    const bool lowest_heavy = round % 2 == 1;
    int lowest = 0;
    for (int c = 1; c <= MAX_CONTESTANTS; ++c) {
      if (random() % 100 >= density) continue;
      if (lowest_heavy && random() % 4 != 0) {
        standings.push_back({c, 0, 30});  // the lowest standing the values below can make
        ++lowest;
        continue;
      }
      // Few distinct values, so that ties are common.
      standings.push_back(
          {c, static_cast<int>(random() % 3), static_cast<std::int64_t>(random() % 4) * 10});
    }
    ASSERT_EQ(ranked_contestants(standings), ranked_over_all_slots(standings)) << "round " << round;
    few += standings.size() < 16 ? 1 : 0;
    many += standings.size() > 64 ? 1 : 0;
    mostly_lowest +=
        lowest * 2 > static_cast<int>(standings.size()) && standings.size() > 4 ? 1 : 0;
  }
  EXPECT_GT(few, 100) << "the generator must reach small cases";
  EXPECT_GT(many, 200) << "the generator must reach full cases";
  EXPECT_GT(mostly_lowest, 300) << "the generator must reach cases mostly of the lowest standing";
}

}  // namespace
