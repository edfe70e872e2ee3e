// Hot, part of penalty accounting: order_submissions. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, order_entries): an exchange sort of the entries by
// contestant, problem and time, an accepted entry before a rejected one at the same time.
// Here: each entry is one 64-bit key whose unsigned order is that order (submission_keys.h),
// sorted stably by a radix sort, or below RADIX_SORT_MIN entries by a rank sort on keys made
// distinct by their index. Orders can differ only among entries of one contestant, problem and
// time, where accepted ones still come first: the same rejects stand before the same first
// accepted entry, so every sum accounting makes is the same.
// Tests: OrderSubmissions.GivesWhatAStableSortGives, the property test. Bench: stages_bench
// BM_OrderSubmissions.
#include "submission_ordering.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "stage_kernels.h"
#include "submission_keys.h"

using namespace submission_keys;  // NOLINT(google-build-using-namespace): the ordering's own

// Each key goes to its rank, the number of keys below it: quadratic, but with no branch on the
// data, which suits a small case. keys[j] - key wraps past 2^63, setting its top bit, exactly
// when keys[j] is below key, since keys are below 2^63 and distinct.
void rank_sort_portable(Submission* table, int n, std::uint64_t* keys) {
  for (int i = 0; i < n; ++i)
    keys[i] = pack(table[i]) | static_cast<std::uint64_t>(i) << INDEX_SHIFT;
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = keys[i];
    std::uint64_t rank = 0;
#pragma GCC unroll 4
    for (int j = 0; j < n; ++j) rank += (keys[j] - key) >> 63;
    table[rank] = unpack(key);
  }
}

void pack_keys_portable(const Submission* table, int n, std::uint64_t* keys, std::uint64_t& any_set,
                        std::uint64_t& all_set) {
  std::uint64_t any = 0, all = ~std::uint64_t{0};
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = pack(table[i]);
    keys[i] = key;
    any |= key;
    all &= key;
  }
  any_set = any;
  all_set = all;
}

void counts_to_starts(int* counts, std::size_t buckets) {
  int before = 0;  // keys with a smaller digit
#pragma GCC unroll 4
  for (std::size_t v = 0; v < buckets; ++v) {
    const int count = counts[v];
    counts[v] = before;
    before += count;
  }
}

void place_entries_portable(const std::uint64_t* keys, int n, int shift, int* next,
                            Submission* sorted) {
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) sorted[next[digit(keys[i], shift)]++] = unpack(keys[i]);
}

namespace {

// Sorts sorted[0, n), the entries whose keys are keys[0, n), by their keys' bits from
// NOT_ACCEPTED_SHIFT up, stably; any_set and all_set are the keys' OR and AND. A
// least-significant-digit radix sort, with keys and scratch[0, n) as room: one stable counting
// pass per digit, skipping the digits in which all keys agree (times below 1024 need one, the
// run one more); the last pass puts each entry in its place. Its loops are unrolled, which GCC
// does not do by itself.
void radix_sort(const StageKernels& kernels, std::uint64_t* keys, std::uint64_t* scratch, int n,
                std::uint64_t any_set, std::uint64_t all_set, Submission* sorted) {
  const std::uint64_t varying = any_set ^ all_set;
  std::array<int, DIGITS> shifts;
  int digits = 0;
  for (int shift = NOT_ACCEPTED_SHIFT; shift < RUN_SHIFT + RUN_BITS; shift += DIGIT_BITS) {
    if (digit(varying, shift) != 0) shifts[digits++] = shift;
  }
  for (int d = 0; d < digits; ++d) {
    const int shift = shifts[d];
    // Only the buckets up to the largest digit present are counted, rounded up to a power of
    // two.
    const std::size_t buckets = std::bit_ceil(digit(any_set, shift) + 1);
    std::array<int, DIGIT_MASK + 1> next;  // next[v]: where the next key with digit v goes
    std::fill_n(next.begin(), buckets, 0);
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i) ++next[digit(keys[i], shift)];
    counts_to_starts(next.data(), buckets);
    if (d + 1 < digits) {
#pragma GCC unroll 4
      for (int i = 0; i < n; ++i) scratch[next[digit(keys[i], shift)]++] = keys[i];
      std::swap(keys, scratch);
    } else {
      kernels.place_entries(keys, n, shift, next.data(), sorted);
    }
  }
}

}  // namespace

void order_submissions(CaseTables& tables) {
  const int n = tables.submission_count;
  assert(n >= 0 && n <= MAX_SUBMISSIONS);
  if (n < 2) return;  // nothing to order: a case of one line, or of none
  // Uninitialised: only [0, n) is used, and the rank sort's three after it.
  std::array<std::uint64_t, MAX_SUBMISSIONS> keys;
  static_assert(RADIX_SORT_MIN - 1 + 3 <= MAX_SUBMISSIONS, "the rank sort has its room");
  std::array<std::uint64_t, MAX_SUBMISSIONS> scratch;
  static_assert(sizeof keys + sizeof scratch <= std::size_t{256} * 1024,
                "the keys fit on the stack");
  const StageKernels& kernels = stage_kernels();
  Submission* const table = tables.submissions.data() + 1;
  if (n < RADIX_SORT_MIN) {
    kernels.rank_sort(table, n, keys.data());
    return;
  }
  std::uint64_t any_set = 0;
  std::uint64_t all_set = 0;
  kernels.pack_keys(table, n, keys.data(), any_set, all_set);
  radix_sort(kernels, keys.data(), scratch.data(), n, any_set, all_set, table);
}
