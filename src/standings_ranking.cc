// Hot: rank_standings. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, rank): for each occupied slot i in ascending order,
// and each later occupied slot j, exchange the triples when slot i ranks below slot j.
// Here, on packed numbers (standings_ranking_procedure.h): with few places above the lowest
// standing, the procedure's passes without a branch, four to a sweep; else its order by a rule:
// places by standing, best first, each group of equal standing through a ring that each member
// joins at the back and that turns once per better place between it and the next (or the end).
// Why: a pass exchanges only for something strictly better, so it lifts at most the first member
// of a group that it meets carrying something worse, and sets it down at the next better place,
// past the members before that place: one turn each. Tests: RankStandings.*, OrderByRule.*,
// against the procedure itself. Bench: stages_bench BM_FillAndRankStandings.
#include "standings_ranking.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

#include "stage_kernels.h"
#include "standings_ranking_procedure.h"

using namespace ranking;  // NOLINT(google-build-using-namespace): the ranking's own

namespace {

// A slot's standing: greater exactly when the slot ranks above.
std::int64_t standing(std::int32_t solved, std::int64_t penalty) {
  return (std::int64_t{solved} << SOLVED_SHIFT) - penalty;
}

std::int64_t pack(std::int64_t standing, int contestant) {
  return standing * (CONTESTANT_MASK + 1) + contestant;
}

int contestant_of(std::int64_t packed) { return static_cast<int>(packed & CONTESTANT_MASK); }

// The solved count and penalty a packed number was made from: the penalty is within
// 2^(SOLVED_SHIFT - 1) either way, so the standing rounded to whole problems gives the count.
constexpr std::int64_t HALF_PROBLEM = std::int64_t{1} << (SOLVED_SHIFT - 1);
static_assert(MAX_PENALTY <= HALF_PROBLEM && MIN_PENALTY > -HALF_PROBLEM,
              "a penalty moves a standing by at most half a problem, and less downwards");
std::int32_t solved_of(std::int64_t packed) {
  return static_cast<std::int32_t>(((packed >> CONTESTANT_BITS) + HALF_PROBLEM) >> SOLVED_SHIFT);
}
std::int64_t penalty_of(std::int64_t packed) {
  return (std::int64_t{solved_of(packed)} << SOLVED_SHIFT) - (packed >> CONTESTANT_BITS);
}

// One step as a mask: the sign of bound - other is all ones exactly when other ranks above (it
// cannot overflow, by MAX_PACKED), and then the two change places.
void exchange_if_below(Carried& carried, std::int64_t& other) {
  const std::int64_t flip =
      (carried.packed ^ other) & ((carried.same_standing_bound - other) >> 63);
  other ^= flip;
  carried = carry(carried.packed ^ flip);
}

}  // namespace

// The rule's sort keys: TOP less a place's standing, times 2^7, plus the place. Ascending keys
// are best first, and in place order within a standing.
constexpr std::int64_t TOP = (std::int64_t{MAX_PROBLEMS} << SOLVED_SHIFT) - MIN_PENALTY;
constexpr int FEWER_SOLVED_SHIFT = SOLVED_SHIFT + CONTESTANT_BITS;
static_assert(MAX_CONTESTANTS <= CONTESTANT_MASK + 1, "a place 0..99 fits below a standing");
static_assert(
    MAX_PENALTY - MIN_PENALTY < (std::int64_t{1} << SOLVED_SHIFT) &&
        (TOP + MAX_PENALTY) << CONTESTANT_BITS < (std::int64_t{1} << 62),
    "keys are below 2^62, and from FEWER_SOLVED_SHIFT up MAX_PROBLEMS less the solved count");

namespace {

std::uint64_t rule_key(std::int64_t packed, int place) {
  return static_cast<std::uint64_t>(((TOP << CONTESTANT_BITS) - (packed & ~CONTESTANT_MASK)) |
                                    place);
}

int place_of(std::uint64_t key) { return static_cast<int>(key & CONTESTANT_MASK); }

// Puts keys[0, size), distinct and below 2^63, each at its rank in ranked: the number of keys
// below it, counted without a branch on the keys. Where every key lies within 2^30 of the first,
// as is usual within one solved count, the counting is on 32-bit differences from the first, for
// four keys at once, four differences to a vector where the compiler makes vectors: two such
// differences differ by less than 2^31, so the top bit of their 32-bit difference is its sign.
void rank_keys(const std::uint64_t* keys, int size, std::uint64_t* ranked) {
  assert(size >= 1 && size <= MAX_CONTESTANTS);  // the room below holds size + 3
  // Keys already in order, as those of one standing are in place order, are left so: a key
  // below the one before it sets the top bit of their difference.
  std::uint64_t descents = 0;
  for (int i = 1; i < size; ++i) descents |= keys[i] - keys[i - 1];
  if (descents >> 63 == 0) {
    std::copy_n(keys, size, ranked);
    return;
  }
  constexpr std::uint64_t NEAR = std::uint64_t{1} << 30;
  // Room for the keys and up to three more, so that the counting runs in fours, both over the
  // differences and over the keys ranked at once. The three hold NEAR - 1, which counts below no
  // key in range (NEAR - 1 less such a key's difference lies in [0, 2^31)); their own ranks are
  // not used.
  std::array<std::uint32_t, MAX_CONTESTANTS + 3> near;
  const int counted = (size + 3) / 4 * 4;
  std::uint64_t far = 0;
  for (int i = 0; i < size; ++i) {
    const std::uint64_t from_first = keys[i] - keys[0];
    near[i] = static_cast<std::uint32_t>(from_first);
    far |= (from_first + NEAR) >> 31;  // zero exactly when -2^30 <= from_first < 2^30
  }
  if (far == 0) {
    for (int i = size; i < counted; ++i) near[i] = NEAR - 1;
    for (int i = 0; i < size; i += 4) {
      std::array<std::uint32_t, 4> rank{};
      for (int j = 0; j < counted; ++j) {
        for (int k = 0; k < 4; ++k) rank[k] += (near[j] - near[i + k]) >> 31;
      }
      for (int k = 0; k < 4 && i + k < size; ++k) ranked[rank[k]] = keys[i + k];
    }
    return;
  }
  for (int i = 0; i < size; ++i) {
    std::uint64_t rank = 0;  // a difference's sign orders keys below 2^63
    for (int j = 0; j < size; ++j) rank += (keys[j] - keys[i]) >> 63;
    ranked[rank] = keys[i];
  }
}

// Sorts key[0, n) into sorted[0, n): by solved count into buckets, most first, then each bucket
// by rank_keys. The keys are counted and placed in buckets as PARTS runs of places side by side,
// each with its own counters: keys of one bucket come in runs (most of a case may have solved
// nothing), and a key placed waits for the count that the key before it in its run left in
// memory. Each bucket takes the runs' keys in run order, so that it keeps their place order.
constexpr int PARTS = 4;
void sort_rule_keys(const std::uint64_t* key, int n, std::uint64_t* sorted) {
  const auto bucket_of = [key](int x) {
    const auto b = static_cast<int>(key[x] >> FEWER_SOLVED_SHIFT);
    assert(b >= 0 && b <= MAX_PROBLEMS);
    return b;
  };
  const int part = (n + PARTS - 1) / PARTS;  // run p is [p * part, (p + 1) * part), cut at n
  std::array<std::array<int, MAX_PROBLEMS + 1>, PARTS> next{};  // first counts, then places
  for (int i = 0; i < part; ++i) {
    for (int p = 0; p < PARTS; ++p) {
      const int x = p * part + i;
      if (x < n) ++next[p][bucket_of(x)];
    }
  }
  std::array<int, MAX_PROBLEMS + 2> start;  // where each bucket starts, and where the last ends
  start[0] = 0;
  for (int b = 0; b <= MAX_PROBLEMS; ++b) {
    int at = start[b];
    for (int p = 0; p < PARTS; ++p) {
      const int count = next[p][b];
      next[p][b] = at;  // from here on, where run p's next key of bucket b goes
      at += count;
    }
    start[b + 1] = at;
  }
  std::array<std::uint64_t, MAX_CONTESTANTS> by_bucket;
  for (int i = 0; i < part; ++i) {
    for (int p = 0; p < PARTS; ++p) {
      const int x = p * part + i;
      if (x < n) by_bucket[next[p][bucket_of(x)]++] = key[x];
    }
  }
  for (int b = 0; b <= MAX_PROBLEMS; ++b) {
    const int size = start[b + 1] - start[b];
    if (size > 0) rank_keys(by_bucket.data() + start[b], size, sorted + start[b]);
  }
}

// Orders a group of one standing by the ring: turns[t] is how often the ring turns once member
// t has joined it. Gives each member's position in the group.
void turn_ring(const int* turns, int size, int* position) {
  for (int t = 0; t < size; ++t) {
    const int ring = t + 1;
    const int turn = turns[t] % ring;
    for (int j = 0; j < t; ++j) {
      const int moved = position[j] - turn;
      position[j] = moved < 0 ? moved + ring : moved;
    }
    position[t] = t - turn;
  }
}

// Orders the group members[0, size) of one standing, in place order, into out[0, size) by the
// ring. Member t turns it once per place of a better standing after its own and before the next
// member's, or the end: the places between, less those of a worse standing, of which the group
// of the lowest standing (`lowest`) has none. by_place holds the n places' packed numbers.
void order_group(const std::uint64_t* members, int size, bool lowest, const std::int64_t* by_place,
                 int n, std::int64_t* out) {
  std::array<int, MAX_CONTESTANTS> turns;
  const std::int64_t floor = by_place[place_of(members[0])] & ~CONTESTANT_MASK;  // below: worse
  for (int t = 0; t < size; ++t) {
    const int after = place_of(members[t]) + 1;
    const int until = t + 1 < size ? place_of(members[t + 1]) : n;
    std::uint64_t worse = 0;
    if (!lowest) {
      for (int x = after; x < until; ++x) {
        worse += static_cast<std::uint64_t>(by_place[x] - floor) >> 63;
      }
    }
    turns[t] = until - after - static_cast<int>(worse);
  }
  std::array<int, MAX_CONTESTANTS> position;
  turn_ring(turns.data(), size, position.data());
  for (int t = 0; t < size; ++t) out[position[t]] = by_place[place_of(members[t])];
}

}  // namespace

void ranking::order_by_rule(std::int64_t* packed, int n) {
  assert(n >= 1 && n <= MAX_CONTESTANTS);
  std::array<std::int64_t, MAX_CONTESTANTS> by_place;
  std::array<std::uint64_t, MAX_CONTESTANTS> key;
  for (int x = 0; x < n; ++x) {
    by_place[x] = packed[x];
    key[x] = rule_key(packed[x], x);
  }
  std::array<std::uint64_t, MAX_CONTESTANTS> sorted;
  sort_rule_keys(key.data(), n, sorted.data());
  for (int p = 0; p < n; ++p) packed[p] = by_place[place_of(sorted[p])];
  // The groups of equal standing, found where a key's standing is its predecessor's; the first
  // group has no better place and keeps its place order.
  const auto standing_of = [](std::uint64_t k) { return k >> CONTESTANT_BITS; };
  std::uint64_t before = standing_of(sorted[0]);
  for (int i = 1; i < n; ++i) {
    const std::uint64_t here = standing_of(sorted[i]);
    const bool tied = here == before;
    before = here;
    if (!tied) continue;  // as nearly always
    const int g = i - 1;
    int end = i + 1;
    while (end < n && standing_of(sorted[end]) == standing_of(sorted[g])) ++end;
    if (g > 0) order_group(sorted.data() + g, end - g, end == n, by_place.data(), n, packed + g);
    i = end;  // sorted[end] starts the next group
    if (end < n) before = standing_of(sorted[end]);
  }
}

void rank_places_portable(std::int64_t* packed, int n, std::int64_t lowest) {
  ranking::rank_places<exchange_if_below>(packed, n, lowest);
}

void rank_standings(CaseTables& tables) {
  if (tables.contestant_seen.size() < 2) return;  // one contestant, or none: nothing moves
  // The occupied slots' packed numbers in slot order, each carrying the contestant its slot
  // holds.
  std::array<std::int64_t, MAX_CONTESTANTS> packed;
  int n = 0;
  std::int64_t lowest = INT64_MAX;
  tables.contestant_seen.for_each([&](int k) {
    const int contestant = static_cast<std::uint8_t>(tables.slot_contestant[k]);
    assert(contestant >= 1 && contestant <= MAX_CONTESTANTS && "slots are filled");
    assert(tables.penalty_time[k] >= MIN_PENALTY && tables.penalty_time[k] <= MAX_PENALTY);
    const std::int64_t number =
        pack(standing(tables.solved_count[k], tables.penalty_time[k]), contestant);
    packed[n++] = number;
    lowest = std::min(lowest, number);
  });
  assert(std::all_of(packed.begin(), packed.begin() + n,
                     [lowest](std::int64_t p) { return p >= lowest; }));

  stage_kernels().rank_places(packed.data(), n, lowest);

  // The occupied slots in the same order take the triples the packed numbers carry.
  int a = 0;
  tables.contestant_seen.for_each([&](int k) {
    const std::int64_t ranked = packed[a++];
    tables.slot_contestant[k] = static_cast<std::int8_t>(contestant_of(ranked));
    tables.solved_count[k] = solved_of(ranked);
    tables.penalty_time[k] = penalty_of(ranked);
  });
}
