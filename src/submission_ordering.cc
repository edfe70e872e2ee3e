// Hot, part of penalty accounting: order_submissions. Performance-critical: benchmark any change.
// Plain procedure (tests/reference_model.cc, order_entries): an exchange sort of the entries by
// contestant, problem and time, an accepted entry before a rejected one at the same time.
// Here: each entry is one 64-bit key whose unsigned order is that order (submission_keys.h),
// sorted stably by a radix sort, or for a log in time order by one pass by run and insertion
// within the runs; below RADIX_SORT_MIN entries, the keys made distinct by their index, by rank
// (the portable form: by a sorting network up to NETWORK_MAX). The portable forms move each entry
// from a copy, found by the index its key carries.
// Orders can differ only among entries of one contestant, problem and time, where accepted ones
// still come first: the same rejects stand before the same first accepted entry, so every sum
// accounting makes is the same. Tests: OrderSubmissions.*, SortingNetwork.*, the property test.
// Bench: stages_bench BM_OrderSubmissions, and the judge-shaped log of make bench.
#include "submission_ordering.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "stage_kernels.h"
#include "submission_keys.h"

using namespace submission_keys;  // NOLINT(google-build-using-namespace): the ordering's own

void counts_to_starts(int* counts, std::size_t buckets) {
  int before = 0;  // keys with a smaller digit
#pragma GCC unroll 4
  for (std::size_t v = 0; v < buckets; ++v) {
    const int count = counts[v];
    counts[v] = before;
    before += count;
  }
}

namespace {

// The portable forms of the ordering's four steps (submission_keys.h).
//
// Up to NETWORK_MAX keys are sorted by the network, and each entry moved from its copy to its
// place. Past that, each key goes to its rank, the number of keys below it: quadratic, but with
// no branch on the data, which suits a small case. keys[j] - key wraps past 2^63, setting its
// top bit, exactly when keys[j] is below key, since keys are below 2^63 and distinct.
void small_sort_portable(Submission* table, int n, std::uint64_t* keys) {
  std::array<EntryCopy, RADIX_SORT_MIN> copies;
  for (int i = 0; i < n; ++i) {
    copy_entry(table[i], copies[i]);
    keys[i] = pack(table[i]) | static_cast<std::uint64_t>(i) << INDEX_SHIFT;
  }
  if (n <= NETWORK_MAX) {
    NETWORK_SORTS[static_cast<std::size_t>(n)](keys);
    for (int i = 0; i < n; ++i) copy_entry(copies[index_of(keys[i])], table[i]);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = keys[i];
    std::uint64_t rank = 0;
#pragma GCC unroll 4
    for (int j = 0; j < n; ++j) rank += (keys[j] - key) >> 63;
    copy_entry(copies[i], table[rank]);
  }
}

void pack_keys_portable(const Submission* table, int n, std::uint64_t* keys, EntryCopy* copies,
                        std::uint64_t& any_set, std::uint64_t& all_set) {
  std::uint64_t any = 0, all = ~std::uint64_t{0};
  for (int i = 0; i < n; ++i) {
    copy_entry(table[i], copies[i]);
    const std::uint64_t key = pack(table[i]) | static_cast<std::uint64_t>(i) << INDEX_SHIFT;
    keys[i] = key;
    any |= key;
    all &= key;
  }
  any_set = any;
  all_set = all;
}

void place_entries_portable(const std::uint64_t* keys, int n, int shift, int* next,
                            const EntryCopy* copies, Submission* sorted) {
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) {
    copy_entry(copies[index_of(keys[i])], sorted[next[digit(keys[i], shift)]++]);
  }
}

void place_in_order_portable(const std::uint64_t* keys, int n, const EntryCopy* copies,
                             Submission* sorted) {
  for (int i = 0; i < n; ++i) copy_entry(copies[index_of(keys[i])], sorted[i]);
}

}  // namespace

void order_entries_portable(Submission* table, int n) {
  order_entries<small_sort_portable, pack_keys_portable, place_entries_portable,
                place_in_order_portable>(table, n);
}

void order_submissions(CaseTables& tables) {
  const int n = tables.submission_count;
  assert(n >= 0 && n <= MAX_SUBMISSIONS);
  if (n < 2) return;  // nothing to order: a case of one line, or of none
  stage_kernels().order_entries(tables.submissions.data() + 1, n);
}
