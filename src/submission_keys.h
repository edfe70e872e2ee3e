// Inside the ordering: the key that orders a submission, and the portable kernels of the
// ordering (stage_kernels.h) that sort by it. Only the ordering's own files include this.
//
//   key: bits 51..60 run | 19..50 time, sign flipped | 18 not accepted | 8..17 index | 0..7 verdict
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "case_tables.h"

namespace submission_keys {

inline constexpr int INDEX_SHIFT = 8;
inline constexpr int INDEX_BITS = 10;
inline constexpr int NOT_ACCEPTED_SHIFT = INDEX_SHIFT + INDEX_BITS;
inline constexpr int TIME_SHIFT = NOT_ACCEPTED_SHIFT + 1;
inline constexpr int RUN_SHIFT = TIME_SHIFT + 32;
inline constexpr int RUN_BITS = 10;
inline constexpr std::int32_t RUNS_PER_CONTESTANT = MAX_PROBLEMS + 1;
// A run is one number for a contestant and a problem.
inline constexpr std::int32_t MAX_RUN = MAX_CONTESTANTS * RUNS_PER_CONTESTANT + MAX_PROBLEMS;
static_assert(MAX_SUBMISSIONS <= (1 << INDEX_BITS), "an entry's index fits its bits of the key");
static_assert(MAX_RUN < (1 << RUN_BITS), "a run number fits its bits of the key");
static_assert(RUN_SHIFT + RUN_BITS < 64,
              "keys are below 2^63, so that a difference's sign orders them");

// The radix sort's digits: four of 11 bits from NOT_ACCEPTED_SHIFT up reach the key's last bit.
inline constexpr int DIGIT_BITS = 11;
inline constexpr int DIGITS = 4;
inline constexpr std::uint64_t DIGIT_MASK = (std::uint64_t{1} << DIGIT_BITS) - 1;
static_assert(NOT_ACCEPTED_SHIFT + DIGITS * DIGIT_BITS >= RUN_SHIFT + RUN_BITS,
              "four radix digits cover the key above the index");

// Below this many entries, sorting by counting ranks beats counting passes over digits.
inline constexpr int RADIX_SORT_MIN = 64;

// The sign bit of a time, flipped so that the key's unsigned order is the time's signed one.
inline constexpr std::uint32_t TIME_SIGN = 0x80000000U;

// An entry as its key, with no index. Its contestant and problem must index the tables.
inline std::uint64_t pack(const Submission& s) {
  assert(indexes_tables(s));
  const auto run = static_cast<std::uint32_t>(s.contestant * RUNS_PER_CONTESTANT + s.problem);
  const std::uint32_t time = static_cast<std::uint32_t>(s.time) ^ TIME_SIGN;
  return std::uint64_t{run} << RUN_SHIFT | std::uint64_t{time} << TIME_SHIFT |
         static_cast<std::uint64_t>(s.verdict != ACCEPTED) << NOT_ACCEPTED_SHIFT |
         std::uint64_t{static_cast<unsigned char>(s.verdict)};
}

// The entry a key was packed from.
inline Submission unpack(std::uint64_t key) {
  const auto run = static_cast<std::int32_t>(key >> RUN_SHIFT);
  const auto time = static_cast<std::uint32_t>(key >> TIME_SHIFT) ^ TIME_SIGN;
  return {.contestant = run / RUNS_PER_CONTESTANT,
          .problem = run % RUNS_PER_CONTESTANT,
          .time = static_cast<std::int32_t>(time),
          .verdict = static_cast<char>(key & 0xFF)};
}

// The digit of `key` at `shift`.
inline std::size_t digit(std::uint64_t key, int shift) {
  return static_cast<std::size_t>((key >> shift) & DIGIT_MASK);
}

}  // namespace submission_keys

// Turns counts[0, buckets) into where each bucket starts: the sum of the counts before it.
void counts_to_starts(int* counts, std::size_t buckets);

// The portable ordering kernels, as stage_kernels.h words their contracts.
void rank_sort_portable(Submission* table, int n, std::uint64_t* keys);
void pack_keys_portable(const Submission* table, int n, std::uint64_t* keys, std::uint64_t& any_set,
                        std::uint64_t& all_set);
void place_entries_portable(const std::uint64_t* keys, int n, int shift, int* next,
                            Submission* sorted);
