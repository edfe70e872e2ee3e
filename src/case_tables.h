// The state of one contest case that every stage works on, and the limits that size it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

inline constexpr int MAX_CONTESTANTS = 100;         // contestants are numbered 1 to 100
inline constexpr int MAX_PROBLEMS = 9;              // problems are numbered 1 to 9
inline constexpr int MAX_SUBMISSIONS = 1000;        // room in the submission table of one case
inline constexpr std::int64_t REJECT_PENALTY = 20;  // cost of each counted rejected submission

inline constexpr char ACCEPTED = 'C';
inline constexpr char REJECTED = 'I';

// One line of the judge log. Any verdict other than ACCEPTED or REJECTED is neutral.
struct Submission {
  std::int32_t contestant = 0;
  std::int32_t problem = 0;
  std::int32_t time = 0;
  char verdict = 0;
};

// Every table is indexed from 1 (contestant, problem, entry or slot number); index 0 is unused.
//
// The standings are the slots formed by slot_contestant, solved_count and penalty_time at one
// index; slot k is occupied when contestant_seen[k] is 1. Before ranking slot k holds contestant k;
// ranking permutes the occupied slots, after which solved_count and penalty_time are by slot.
//
// A freshly constructed CaseTables is all zero. Only the rows of present contestants are ever
// written, which is what lets reset_case_tables clear just those rows.
struct CaseTables {
  std::array<std::int32_t, MAX_CONTESTANTS + 1> contestant_seen{};
  std::array<std::int32_t, MAX_CONTESTANTS + 1> solved_count{};
  // 64 bits: nine times near the 32-bit limit plus penalties do not fit in 32.
  std::array<std::int64_t, MAX_CONTESTANTS + 1> penalty_time{};
  std::array<std::array<std::int32_t, MAX_PROBLEMS + 1>, MAX_CONTESTANTS + 1> problem_solved{};

  std::array<Submission, MAX_SUBMISSIONS + 1> submissions{};
  std::int32_t submission_count = 0;

  std::array<std::int8_t, MAX_CONTESTANTS + 1> slot_contestant{};

  // The present contestants as a bit set (bit c), kept beside contestant_seen so that per-case
  // work visits only them, in ascending order.
  std::array<std::uint64_t, 2> seen_bits{};
  // The occupied slots in ascending order: occupied_slots[0 .. occupied_count - 1].
  std::array<std::uint8_t, MAX_CONTESTANTS> occupied_slots{};
  std::int32_t occupied_count = 0;
};

// Marks contestant c (1..MAX_CONTESTANTS) present in this case.
inline void mark_seen(CaseTables& tables, int c) {
  tables.contestant_seen[c] = 1;
  const auto bit = static_cast<unsigned>(c);
  tables.seen_bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

// Calls visit(c) for every present contestant, in ascending order.
template <typename Visit>
void for_each_seen(const CaseTables& tables, Visit visit) {
  for (unsigned word = 0; word < tables.seen_bits.size(); ++word) {
    for (std::uint64_t bits = tables.seen_bits[word]; bits != 0; bits &= bits - 1) {
      visit(static_cast<int>(word * 64 + static_cast<unsigned>(std::countr_zero(bits))));
    }
  }
}

// Clears everything the previous case wrote, so the tables describe an empty case.
void reset_case_tables(CaseTables& tables);

// Puts contestant k into every occupied slot k and lists the occupied slots in ascending order.
void fill_standings_slots(CaseTables& tables);
