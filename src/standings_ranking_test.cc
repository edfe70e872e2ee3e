#include "standings_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "reference_model.h"
#include "standings_ranking_procedure.h"

namespace {

struct Standing {
  int contestant;
  int solved;
  std::int64_t penalty;
  bool operator==(const Standing&) const = default;
};

void PrintTo(const Standing& s, std::ostream* out) {
  *out << "{" << s.contestant << ", " << s.solved << ", " << s.penalty << "}";
}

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

// What each of `slots` holds: its contestant, solved count and penalty.
std::vector<Standing> slot_contents(const CaseTables& tables, const std::vector<int>& slots) {
  std::vector<Standing> contents;
  contents.reserve(slots.size());
  for (const int k : slots) {
    contents.push_back({.contestant = tables.slot_contestant[k],
                        .solved = tables.solved_count[k],
                        .penalty = tables.penalty_time[k]});
  }
  return contents;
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

// The ranking moves the contestant that a slot holds, whatever it is: slots 2, 5 and 9 holding
// contestants 9, 2 and 5 end holding them best first.
TEST(RankStandings, TakesTheContestantsFromTheSlots) {
  CaseTables tables = tables_with({{.contestant = 2, .solved = 1, .penalty = 30},
                                   {.contestant = 5, .solved = 2, .penalty = 10},
                                   {.contestant = 9, .solved = 1, .penalty = 20}});
  tables.slot_contestant[2] = 9;
  tables.slot_contestant[5] = 2;
  tables.slot_contestant[9] = 5;
  rank_standings(tables);
  EXPECT_EQ(slot_contents(tables, {2, 5, 9}),
            (std::vector<Standing>{{.contestant = 2, .solved = 2, .penalty = 10},
                                   {.contestant = 5, .solved = 1, .penalty = 20},
                                   {.contestant = 9, .solved = 1, .penalty = 30}}));
}

TEST(RankStandings, MovesCountsWithTheirContestant) {
  CaseTables tables = tables_with({{5, 1, 20}, {7, 2, 30}});
  rank_standings(tables);
  EXPECT_EQ(slot_contents(tables, {5, 7}),
            (std::vector<Standing>{{.contestant = 7, .solved = 2, .penalty = 30},
                                   {.contestant = 5, .solved = 1, .penalty = 20}}));
  EXPECT_EQ(tables.contestant_seen[5], 1);
  EXPECT_EQ(tables.contestant_seen[6], 0);
}

// Every table of 1 to 8 occupied slots over four standings, against the procedure itself. The
// standings differ by solved count and by penalty, and the slots are spread over 1..100 so that
// the first and last slots take part.
TEST(RankStandings, MatchesTheProcedureOnEveryTableOfEightSlots) {
  const Standing kinds[] = {{0, 0, 0}, {0, 1, 50}, {0, 1, 20}, {0, 3, 100}};
  const int slots[] = {1, 2, 17, 40, 63, 64, 65, 100};
  int tables_tried = 0;
  for (int n = 1; n <= 8; ++n) {
    int combinations = 1;
    for (int i = 0; i < n; ++i) combinations *= 4;
    for (int code = 0; code < combinations; ++code) {
      std::vector<Standing> standings;
      std::vector<ModelStanding> model;
      for (int i = 0, rest = code; i < n; ++i, rest /= 4) {
        const Standing& kind = kinds[rest % 4];
        standings.push_back({slots[i], kind.solved, kind.penalty});
        model.push_back({slots[i], kind.solved, kind.penalty});
      }
      ASSERT_EQ(ranked_contestants(standings), reference_ranking(model))
          << n << " slots, table " << code;
      ++tables_tried;
    }
  }
  EXPECT_EQ(tables_tried, (65536 * 4 - 4) / 3);
}

// All present contestants tied but one, better or worse than the rest, at each place in turn,
// against the procedure itself: the passes meet the one that stands out at every point of a
// sweep, and the rule meets it alone in its standing, before or after one large group.
TEST(RankStandings, MatchesTheProcedureWhereverOneStandsOut) {
  const Standing tied{0, 3, 50};
  const Standing odd_ones[] = {{0, 4, 90}, {0, 3, 40}, {0, 3, 60}, {0, 2, 0}};
  for (const int n : {2, 3, 5, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 99, 100}) {
    for (int at = 0; at < n; ++at) {
      for (const Standing& odd : odd_ones) {
        std::vector<Standing> standings;
        std::vector<ModelStanding> model;
        for (int place = 0; place < n; ++place) {
          // Slots spread over 1..100 when there is room, so that unoccupied slots lie between.
          const int slot = n <= 50 ? 2 * place + 1 : place + 1;
          const Standing& s = place == at ? odd : tied;
          standings.push_back({slot, s.solved, s.penalty});
          model.push_back({slot, s.solved, s.penalty});
        }
        ASSERT_EQ(ranked_contestants(standings), reference_ranking(model))
            << n << " contestants, the odd one (" << odd.solved << ", " << odd.penalty
            << ") at place " << at;
      }
    }
  }
}

// Every number of contestants from one to a hundred, with heavy ties among few standings of
// every solved count, against the procedure itself. In every other round most contestants share
// the lowest standing, as those who solved nothing do.
TEST(RankStandings, MatchesTheProcedureOnRandomTies) {
  std::mt19937 random(2024);
  int few = 0;
  int many = 0;
  int mostly_lowest = 0;
  std::vector<int> solved_counts_met(MAX_PROBLEMS + 1);
  for (int round = 0; round < 3000; ++round) {
    std::vector<Standing> standings;
    std::vector<ModelStanding> model;
    const unsigned density = random() % 100 + 1;
    const bool lowest_heavy = round % 2 == 1;
    // A few solved counts near one another, from 0 to MAX_PROBLEMS, so that every count meets ties.
    const int base = static_cast<int>(random() % (MAX_PROBLEMS - 1));
    int lowest = 0;
    for (int c = 1; c <= MAX_CONTESTANTS; ++c) {
      if (random() % 100 >= density) continue;
      Standing s{c, 0, 0};
      if (lowest_heavy && random() % 4 != 0) {
        ++lowest;
      } else {
        s.solved = base + static_cast<int>(random() % 3);
        s.penalty = s.solved == 0 ? 0 : static_cast<std::int64_t>(random() % 4) * 10 + 5;
      }
      standings.push_back(s);
      model.push_back({s.contestant, s.solved, s.penalty});
      ++solved_counts_met[static_cast<std::size_t>(s.solved)];
    }
    ASSERT_EQ(ranked_contestants(standings), reference_ranking(model)) << "round " << round;
    few += standings.size() < 16 ? 1 : 0;
    many += standings.size() > 64 ? 1 : 0;
    mostly_lowest +=
        lowest * 2 > static_cast<int>(standings.size()) && standings.size() > 4 ? 1 : 0;
  }
  EXPECT_GT(few, 300) << "the generator must reach small cases";
  EXPECT_GT(many, 600) << "the generator must reach full cases";
  EXPECT_GT(mostly_lowest, 900) << "the generator must reach cases mostly of the lowest standing";
  for (int solved = 0; solved <= MAX_PROBLEMS; ++solved) {
    EXPECT_GT(solved_counts_met[static_cast<std::size_t>(solved)], 1000) << solved << " solved";
  }
}

// The direct rule alone, which rank_standings takes only where many places stand above the
// lowest standing: what it leaves, as contestants, for contestants 1..n in place order.
std::vector<int> ordered_by_rule(const std::vector<Standing>& standings) {
  std::vector<std::int64_t> packed;
  for (const Standing& s : standings) {
    // The packed number as standings_ranking_procedure.h lays it out.
    const std::int64_t standing = (std::int64_t{s.solved} << ranking::SOLVED_SHIFT) - s.penalty;
    packed.push_back(standing * (ranking::CONTESTANT_MASK + 1) + s.contestant);
  }
  ranking::order_by_rule(packed.data(), static_cast<int>(packed.size()));
  std::vector<int> order;
  order.reserve(packed.size());
  for (const std::int64_t p : packed)
    order.push_back(static_cast<int>(p & ranking::CONTESTANT_MASK));
  return order;
}

// Every table of 1 to 8 places over five standings (two solved counts, ties in each, and a
// penalty that differs by one), and of 9 to 11 places over two, against the procedure itself:
// the rule's every turn of a ring, small enough to be tried in full.
TEST(OrderByRule, MatchesTheProcedureOnEveryTableOfFewPlaces) {
  const Standing five[] = {{0, 0, 0}, {0, 1, 50}, {0, 1, 49}, {0, 2, 7}, {0, 2, 0}};
  const Standing two[] = {{0, 1, 10}, {0, 0, 0}};
  struct Sweep {
    int places;
    std::span<const Standing> kinds;
  };
  std::vector<Sweep> sweeps;
  for (int n = 1; n <= 8; ++n) sweeps.push_back({n, five});
  for (int n = 9; n <= 11; ++n) sweeps.push_back({n, two});
  int tables_tried = 0;
  for (const Sweep& sweep : sweeps) {
    const int kinds = static_cast<int>(sweep.kinds.size());
    int combinations = 1;
    for (int i = 0; i < sweep.places; ++i) combinations *= kinds;
    for (int code = 0; code < combinations; ++code) {
      std::vector<Standing> standings;
      std::vector<ModelStanding> model;
      for (int i = 0, rest = code; i < sweep.places; ++i, rest /= kinds) {
        const Standing& kind = sweep.kinds[static_cast<std::size_t>(rest % kinds)];
        standings.push_back({i + 1, kind.solved, kind.penalty});
        model.push_back({i + 1, kind.solved, kind.penalty});
      }
      ASSERT_EQ(ordered_by_rule(standings), reference_ranking(model))
          << sweep.places << " places, table " << code;
      ++tables_tried;
    }
  }
  EXPECT_EQ(tables_tried, (390625 * 5 - 5) / 4 + 512 + 1024 + 2048);
}

// Random tables of 1 to 100 places with heavy ties over every solved count, against the
// procedure, through the rule alone: rank_standings reaches the rule only from RULE_MIN places
// above the lowest standing on.
TEST(OrderByRule, MatchesTheProcedureOnRandomTies) {
  std::mt19937 random(7);
  int rings_of_many = 0;
  for (int round = 0; round < 3000; ++round) {
    const int n = static_cast<int>(random() % MAX_CONTESTANTS) + 1;
    const int standings_used = static_cast<int>(random() % 6) + 1;
    std::vector<Standing> standings;
    std::vector<ModelStanding> model;
    std::vector<int> members(static_cast<std::size_t>(standings_used));
    for (int c = 1; c <= n; ++c) {
      const int kind = static_cast<int>(random() % static_cast<unsigned>(standings_used));
      ++members[static_cast<std::size_t>(kind)];
      const int solved = (kind * 3 + round) % (MAX_PROBLEMS + 1);
      const std::int64_t penalty = solved == 0 ? 0 : 100 + kind % 2;
      standings.push_back({c, solved, penalty});
      model.push_back({c, solved, penalty});
    }
    ASSERT_EQ(ordered_by_rule(standings), reference_ranking(model)) << "round " << round;
    rings_of_many += std::ranges::max(members) >= 20 ? 1 : 0;
  }
  EXPECT_GT(rings_of_many, 1000) << "the generator must reach groups of twenty or more";
}

// Random tables of 1 to 100 places over two solved counts, each table's penalties drawn from
// one set: near one another, or so far apart that two keys of one solved count lie 2^30 and more
// apart (a penalty moves a key by 2^7 times as much), up to the least and the greatest that
// accounting can leave. Against the procedure, through the rule alone.
TEST(OrderByRule, MatchesTheProcedureWherePenaltiesLieFarApart) {
  constexpr std::int64_t TWO_23 = std::int64_t{1} << 23, TWO_24 = std::int64_t{1} << 24;
  const std::array<std::int64_t, 3> penalty_sets[] = {
      {0, 5, 25},                                // near
      {-1, 0, 1},                                // near
      {TWO_23 / 2 + 7, TWO_23 + 1, TWO_24 - 1},  // keys under 2^31 apart, past 2^30
      {-TWO_23, 0, TWO_23 - 1},                  // keys 2^30 either way of the middle
      {-TWO_24 + 1, 0, TWO_24 - 1},              // keys 2^31 either way, 2^32 apart
      {ranking::MIN_PENALTY, 0, ranking::MAX_PENALTY},
      {5, std::int64_t{1} << 33, ranking::MAX_PENALTY},
  };
  constexpr int NEAR_SETS = 2;
  std::mt19937 random(11);
  std::array<int, std::size(penalty_sets)> tables_of_set{};
  for (int round = 0; round < 3000; ++round) {
    const int n = static_cast<int>(random() % MAX_CONTESTANTS) + 1;
    const std::size_t set = random() % std::size(penalty_sets);
    std::vector<Standing> standings;
    std::vector<ModelStanding> model;
    for (int c = 1; c <= n; ++c) {
      const int solved = 1 + static_cast<int>(random() % 2);
      const std::int64_t penalty = penalty_sets[set][random() % 3];
      standings.push_back({c, solved, penalty});
      model.push_back({c, solved, penalty});
    }
    ASSERT_EQ(ordered_by_rule(standings), reference_ranking(model))
        << "round " << round << ", penalty set " << set;
    tables_of_set[set] += n >= 8 ? 1 : 0;
  }
  for (std::size_t set = 0; set < std::size(penalty_sets); ++set) {
    EXPECT_GT(tables_of_set[set], 300) << "the generator must reach penalty set " << set
                                       << (set < NEAR_SETS ? " (near)" : " (far apart)");
  }
}

}  // namespace
