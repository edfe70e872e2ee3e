#include "penalty_accounting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

// An entry packed into one number whose order is the order that order_submissions sorts by:
// its run (contestant and problem as one number below 2^10), time (32 bits, offset to sort as
// unsigned), a bit that is 0 for an accepted verdict and 1 for any other, and the verdict itself
// in the low byte. Contestants and problems are within the tables' range, so nothing overlaps.
constexpr int NOT_ACCEPTED_SHIFT = 8;
constexpr int TIME_SHIFT = 9;
constexpr int RUN_SHIFT = 41;
constexpr std::int32_t RUNS_PER_CONTESTANT = MAX_PROBLEMS + 1;

std::uint64_t pack(const Submission& s) {
  const auto run = static_cast<std::uint32_t>(s.contestant * RUNS_PER_CONTESTANT + s.problem);
  const std::uint32_t time = static_cast<std::uint32_t>(s.time) ^ 0x80000000U;
  return std::uint64_t{run} << RUN_SHIFT | std::uint64_t{time} << TIME_SHIFT |
         static_cast<std::uint64_t>(s.verdict != ACCEPTED) << NOT_ACCEPTED_SHIFT |
         std::uint64_t{static_cast<unsigned char>(s.verdict)};
}

Submission unpack(std::uint64_t key) {
  const auto run = static_cast<std::int32_t>(key >> RUN_SHIFT);
  const auto time = static_cast<std::uint32_t>(key >> TIME_SHIFT) ^ 0x80000000U;
  return {run / RUNS_PER_CONTESTANT, run % RUNS_PER_CONTESTANT, static_cast<std::int32_t>(time),
          static_cast<char>(key & 0xFF)};
}

// Below this many entries, sorting by counting ranks beats counting passes over digits.
constexpr int RADIX_SORT_MIN = 64;

// Sorts keys[0, n) into sorted[0, n): each key goes to its rank, the number of keys before it
// in order (smaller, or equal and earlier). Quadratic but without a branch on the data, which
// suits the few entries of a small case.
void rank_sort(const std::uint64_t* keys, std::uint64_t* sorted, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = keys[i];
    int rank = 0;
    for (int j = 0; j < n; ++j) rank += static_cast<int>(keys[j] < key);
    for (int j = 0; j < i; ++j) rank += static_cast<int>(keys[j] == key);
    sorted[rank] = key;
  }
}

constexpr int DIGIT_BITS = 11;
constexpr std::uint64_t DIGIT_MASK = (std::uint64_t{1} << DIGIT_BITS) - 1;

// Sorts keys[0, n) by their bits from NOT_ACCEPTED_SHIFT up (the verdict byte below needs no
// order of its own), using scratch[0, n) as room: a least-significant-digit radix sort, one
// stable counting pass per 11-bit digit, skipping the digits in which all keys agree. Four
// digits cover the 43 bits; times below 1024 need one, the run one more.
void radix_sort(std::uint64_t* keys, std::uint64_t* scratch, int n) {
  std::uint64_t any_set = 0;
  std::uint64_t all_set = ~std::uint64_t{0};
  for (int i = 0; i < n; ++i) {
    any_set |= keys[i];
    all_set &= keys[i];
  }
  const std::uint64_t varying = any_set ^ all_set;
  std::uint64_t* const result = keys;
  for (int shift = NOT_ACCEPTED_SHIFT; shift < 64; shift += DIGIT_BITS) {
    if (((varying >> shift) & DIGIT_MASK) == 0) continue;
    // Only the digits up to the largest present are counted, rounded up to a power of two.
    const std::size_t digits = std::bit_ceil(((any_set >> shift) & DIGIT_MASK) + 1);
    std::array<int, DIGIT_MASK + 2> next;  // next[d]: where the next key with digit d goes
    std::fill_n(next.begin(), digits + 1, 0);
    for (int i = 0; i < n; ++i) ++next[((keys[i] >> shift) & DIGIT_MASK) + 1];
    for (std::size_t d = 0; d < digits; ++d) next[d + 1] += next[d];
    for (int i = 0; i < n; ++i) scratch[next[(keys[i] >> shift) & DIGIT_MASK]++] = keys[i];
    std::swap(keys, scratch);
  }
  if (keys != result) std::copy(keys, keys + n, result);
}

}  // namespace

void order_submissions(CaseTables& tables) {
  const int n = tables.submission_count;
  std::array<std::uint64_t, MAX_SUBMISSIONS> keys;  // uninitialised: only [0, n) is used
  std::array<std::uint64_t, MAX_SUBMISSIONS> scratch;
  for (int i = 0; i < n; ++i) keys[i] = pack(tables.submissions[i + 1]);
  const std::uint64_t* sorted = keys.data();
  if (n < RADIX_SORT_MIN) {
    rank_sort(keys.data(), scratch.data(), n);
    sorted = scratch.data();
  } else {
    radix_sort(keys.data(), scratch.data(), n);
  }
  for (int i = 0; i < n; ++i) tables.submissions[i + 1] = unpack(sorted[i]);
}

void accumulate_penalties(CaseTables& tables) {
  // One pass over the ordered entries, a run being one contestant's entries on one problem,
  // earliest first. While a run is open, rejected entries are counted; its first accepted entry
  // adds its time and their cost and closes it, so the rest of the run costs nothing. A run on
  // a problem never solved has no accepted entry and so adds nothing, which spares looking up
  // problem_solved for every entry. Run starts and verdicts are data and follow no pattern, so
  // the state moves by masks (all ones or zero) rather than by branches.
  const auto mask = [](bool b) { return -static_cast<std::int64_t>(b); };  // all ones if b
  std::int32_t run_contestant = 0;
  std::int32_t run_problem = 0;
  std::int64_t open = 0;  // all ones while the run's first accepted entry is still to come
  std::int64_t rejected = 0;
  for (int i = 1; i <= tables.submission_count; ++i) {
    const Submission& entry = tables.submissions[i];
    const int c = entry.contestant;
    const int p = entry.problem;
    const std::int64_t starts = mask(c != run_contestant || p != run_problem);
    run_contestant = c;
    run_problem = p;
    open |= starts;
    rejected &= ~starts;

    const std::int64_t accepted = open & mask(entry.verdict == ACCEPTED);
    tables.penalty_time[c] += (entry.time + REJECT_PENALTY * rejected) & accepted;
    rejected += open & static_cast<std::int64_t>(entry.verdict == REJECTED);
    open &= ~accepted;
  }
}
