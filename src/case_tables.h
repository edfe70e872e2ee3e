// The state of one contest case that every stage works on, and the limits that size it.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>

inline constexpr int MAX_CONTESTANTS = 100;         // contestants are numbered 1 to 100
inline constexpr int MAX_PROBLEMS = 9;              // problems are numbered 1 to 9
inline constexpr int MAX_SUBMISSIONS = 1000;        // room in the submission table of one case
inline constexpr std::int64_t REJECT_PENALTY = 20;  // cost of each counted rejected submission

inline constexpr char ACCEPTED = 'C';
inline constexpr char REJECTED = 'I';

// slot_contestant holds contestant numbers in 8 bits, and the submission count is 32 bits.
static_assert(MAX_CONTESTANTS >= 1 && MAX_CONTESTANTS <= std::numeric_limits<std::int8_t>::max(),
              "slot_contestant holds a contestant number in a signed 8-bit value");
static_assert(MAX_PROBLEMS >= 1, "problems are numbered from 1");
static_assert(MAX_SUBMISSIONS >= 1 && MAX_SUBMISSIONS < std::numeric_limits<std::int32_t>::max(),
              "submission_count is a 32-bit counter");

// One line of the judge log. Any verdict other than ACCEPTED or REJECTED is neutral.
struct Submission {
  std::int32_t contestant = 0;
  std::int32_t problem = 0;
  std::int32_t time = 0;
  char verdict = 0;
};

// True when the entry's contestant and problem index the tables: the one range test, which
// every faster form of it asserts it agrees with.
constexpr bool indexes_tables(const Submission& entry) {
  return entry.contestant >= 1 && entry.contestant <= MAX_CONTESTANTS && entry.problem >= 1 &&
         entry.problem <= MAX_PROBLEMS;
}

// What a verdict byte does, by byte: `accepted` solves the problem, `rejected` may cost
// REJECT_PENALTY; neither is set for a neutral verdict. The one table of verdicts; the stages
// look verdicts up here, or in forms they derive from it.
struct VerdictEffect {
  std::uint8_t accepted = 0;
  std::uint8_t rejected = 0;
};
inline constexpr auto VERDICT_EFFECTS = [] {
  std::array<VerdictEffect, 256> effects{};
  effects[static_cast<unsigned char>(ACCEPTED)].accepted = 1;
  effects[static_cast<unsigned char>(REJECTED)].rejected = 1;
  return effects;
}();

// The contestants present in a case: one bit per contestant number, read as a 0/1 flag or in
// ascending order. A case goes through three steps: clear(), then mark() for each line, then
// make_list(), after which for_each() walks the list as often as it is called. A walk after a
// mark that no make_list followed is refused where asserts are live.
class ContestantSet {
 public:
  // Marks contestant c (1..MAX_CONTESTANTS) present; make_list() then lists it for the walks.
  void mark(int c) {
    assert(c >= 1 && c <= MAX_CONTESTANTS);
    const auto bit = static_cast<unsigned>(c);
    bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
#ifndef NDEBUG
    listed_ = false;
#endif
  }

  // 1 when contestant c (0..MAX_CONTESTANTS) is present, else 0.
  int operator[](int c) const {
    assert(c >= 0 && c <= MAX_CONTESTANTS);
    const auto bit = static_cast<unsigned>(c);
    return static_cast<int>((bits_[bit / 64] >> (bit % 64)) & 1);
  }

  // Lists the present contestants, in ascending order, for the walks; after the last mark.
  void make_list();

  // How many contestants are present; after make_list().
  int size() const {
    assert(listed_ && "make_list comes before the walks");
    return listed_count_;
  }

  // Calls visit(c) for every present contestant, in ascending order; after make_list().
  template <typename Visit>
  void for_each(Visit visit) const {
    assert(listed_ && "make_list comes before the walks");
    const int count = listed_count_;  // once: a visit's 8-bit stores might alias it
    for (int i = 0; i < count; ++i) visit(int{list_[static_cast<std::size_t>(i)]});
  }

  // Marks every contestant absent, and empties the list.
  void clear() {
    bits_.fill(0);
    listed_count_ = 0;
#ifndef NDEBUG
    listed_ = true;
#endif
  }

  // The bits of the set: word w, bit b is contestant 64 * w + b.
  using Words = std::array<std::uint64_t, 2>;

 private:
  Words bits_{};
  static_assert(MAX_CONTESTANTS < 64 * std::tuple_size_v<Words>, "the words hold every contestant");
  std::array<std::uint8_t, MAX_CONTESTANTS> list_{};  // made by make_list from bits_
  int listed_count_ = 0;
#ifndef NDEBUG
  bool listed_ = true;  // false from a mark until make_list
#endif
};
static_assert(MAX_CONTESTANTS <= UINT8_MAX, "the list holds contestant numbers in 8 bits");

// The problems one contestant has solved: one bit per problem number, set only by add_if() and
// cleared only by clear().
class ProblemSet {
 public:
  // Adds problem p (1..MAX_PROBLEMS) when `accepted` is 1; nothing when it is 0.
  void add_if(int p, int accepted) {
    assert(p >= 1 && p <= MAX_PROBLEMS && (accepted == 0 || accepted == 1));
    bits_ = static_cast<std::uint16_t>(bits_ | static_cast<unsigned>(accepted) << p);
  }

  // 1 when problem p (0..MAX_PROBLEMS) is solved, else 0.
  int operator[](int p) const {
    assert(p >= 0 && p <= MAX_PROBLEMS);
    return (bits_ >> p) & 1;
  }

  // How many problems are solved: looked up in a table of the bit counts of every set, one load
  // where a build without a popcount instruction would take a dozen.
  int size() const { return SOLVED_COUNTS[bits_]; }

  // Marks every problem unsolved.
  void clear() { bits_ = 0; }

 private:
  static constexpr std::size_t SETS = std::size_t{2} << MAX_PROBLEMS;  // every value of bits_
  static constexpr auto SOLVED_COUNTS = [] {
    std::array<std::uint8_t, SETS> counts{};
    for (std::size_t bits = 0; bits < SETS; ++bits) {
      counts[bits] = static_cast<std::uint8_t>(std::popcount(bits));
    }
    return counts;
  }();

  std::uint16_t bits_ = 0;  // bit p: problem p
};
static_assert(MAX_PROBLEMS < 16, "a ProblemSet holds problems 1..MAX_PROBLEMS in 16 bits");

// Every table is indexed from 1 (contestant, problem, entry or slot number); index 0 is unused.
//
// The standings are the slots k = 1..MAX_CONTESTANTS formed by slot_contestant, solved_count and
// penalty_time at index k; slot k is occupied when contestant_seen[k] is 1. A slot's place is
// its position 0, 1, ... among the occupied slots in ascending order. Before ranking slot k
// holds contestant k; ranking permutes the occupied slots, after which solved_count and
// penalty_time are by slot.
//
// A fresh CaseTables is all zero, and only the rows of present contestants are ever written:
// reset_case_tables clears just those rows, and checks (where asserts are live) that no other
// row was written.
struct CaseTables {
  ContestantSet contestant_seen;  // by contestant, and so by slot: ranking never moves it
  // By contestant from reading and accounting until ranking, by slot after it.
  std::array<std::int32_t, MAX_CONTESTANTS + 1> solved_count{};
  // By contestant, then by slot, as solved_count. 64 bits: nine times near the 32-bit limit
  // plus penalties do not fit in 32.
  std::array<std::int64_t, MAX_CONTESTANTS + 1> penalty_time{};
  std::array<ProblemSet, MAX_CONTESTANTS + 1> problem_solved{};  // by contestant

  std::array<Submission, MAX_SUBMISSIONS + 1> submissions{};
  std::int32_t submission_count = 0;

  // By slot: the contestant each shows, filled by fill_standings_slots and permuted by ranking.
  std::array<std::int8_t, MAX_CONTESTANTS + 1> slot_contestant{};
};

// Clears everything the previous case wrote, so the tables describe an empty case.
void reset_case_tables(CaseTables& tables);

// Puts contestant k into every slot k.
void fill_standings_slots(CaseTables& tables);
