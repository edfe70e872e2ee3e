// Inside the ordering: the key that orders a submission, and the ordering's one body that every
// kernel table's form of it (stage_kernels.h) shares. Only the ordering's own files include this.
//
//   key: bits 51..60 run | 19..50 time, sign flipped | 18 not accepted | 8..17 index | 0..7 verdict
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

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

// Below this many entries, a sort made for few keys beats counting passes over digits.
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

// The index a key carries, where its packer put one in.
inline std::size_t index_of(std::uint64_t key) {
  return static_cast<std::size_t>((key >> INDEX_SHIFT) & ((1U << INDEX_BITS) - 1));
}

// The digit of `key` at `shift`.
inline std::size_t digit(std::uint64_t key, int shift) {
  return static_cast<std::size_t>((key >> shift) & DIGIT_MASK);
}

// Sorting up to NETWORK_MAX keys by a sorting network: a fixed list of comparators, each of
// which puts the smaller of two wires' keys on the lower wire, with no branch on the keys. The
// list is Batcher's odd-even merge sort of NETWORK_MAX wires. Sorting n keys needs only its
// comparators of two wires below n: were wires n and up to hold keys above every other, each
// comparator that reaches them would leave them where they are, the greater on the higher wire.
inline constexpr int NETWORK_MAX = 16;
static_assert(std::has_single_bit(unsigned{NETWORK_MAX}), "the merge sort halves its wires");

// Calls visit(low, high) for each comparator of Batcher's odd-even merge sort of `wires` wires
// (a power of two), in an order that sorts: merges of sorted runs of p wires, p = 1, 2, 4, ...,
// each by comparators k apart, k = p, p / 2, ..., 1, within each run of 2p.
template <typename Visit>
constexpr void odd_even_merge_sort(int wires, Visit visit) {
  for (int p = 1; p < wires; p *= 2) {
    for (int k = p; k >= 1; k /= 2) {
      for (int j = k % p; j + k < wires; j += 2 * k) {
        for (int i = 0; i < k && i + j + k < wires; ++i) {
          if ((i + j) / (2 * p) == (i + j + k) / (2 * p)) visit(i + j, i + j + k);
        }
      }
    }
  }
}

// One comparator: the two wires it orders, low < high.
struct Comparator {
  int low, high;
};

// How many comparators the network for n keys has.
constexpr int network_size(int n) {
  int size = 0;
  odd_even_merge_sort(NETWORK_MAX, [&](int /*low*/, int high) { size += high < n ? 1 : 0; });
  return size;
}

// The comparators that sort n keys, in order.
template <int N>
inline constexpr auto NETWORK = [] {
  std::array<Comparator, static_cast<std::size_t>(network_size(N))> network{};
  std::size_t c = 0;
  odd_even_merge_sort(NETWORK_MAX, [&](int low, int high) {
    if (high < N) network[c++] = {.low = low, .high = high};
  });
  return network;
}();

// One comparator: the smaller key to `low`, the other to `high`.
inline void order_pair(std::uint64_t& low, std::uint64_t& high) {
  const std::uint64_t a = low, b = high;
  low = a < b ? a : b;
  high = a < b ? b : a;
}

// Sorts keys[0, N) by NETWORK<N>, each comparator written out, so that the keys stay in
// registers from their loads to their stores.
template <int N, std::size_t... C>
void sort_by_network([[maybe_unused]] std::uint64_t* keys,  // none for fewer than two keys
                     std::index_sequence<C...> /*comparators*/) {
  (order_pair(keys[NETWORK<N>[C].low], keys[NETWORK<N>[C].high]), ...);
}
template <int N>
void sort_by_network(std::uint64_t* keys) {
  sort_by_network<N>(keys, std::make_index_sequence<NETWORK<N>.size()>());
}

// sort_by_network for each n from 0 to NETWORK_MAX, by n.
using NetworkSort = void (*)(std::uint64_t* keys);
template <std::size_t... N>
constexpr std::array<NetworkSort, sizeof...(N)> network_sorts(std::index_sequence<N...> /*n*/) {
  return {sort_by_network<static_cast<int>(N)>...};
}
inline constexpr auto NETWORK_SORTS = network_sorts(std::make_index_sequence<NETWORK_MAX + 1>());

}  // namespace submission_keys

// An entry's bytes, copied where a sort must read the entries as they were while it writes the
// table: uninitialised, unlike a Submission, so that room for many costs nothing until used.
struct EntryCopy {
  alignas(Submission) std::array<unsigned char, sizeof(Submission)> bytes;
};
static_assert(std::is_trivially_copyable_v<Submission>, "an entry is its bytes");

inline void copy_entry(const Submission& from, EntryCopy& to) {
  std::memcpy(to.bytes.data(), &from, sizeof from);
}
inline void copy_entry(const EntryCopy& from, Submission& to) {
  std::memcpy(&to, from.bytes.data(), sizeof to);
}

// Turns counts[0, buckets) into where each bucket starts: the sum of the counts before it.
void counts_to_starts(int* counts, std::size_t buckets);

// The four steps of the ordering that a kernel table has its own forms of, each form written
// to these contracts:
// - small_sort: sorts table[0, n), fewer than RADIX_SORT_MIN entries, in place, by their keys
//   made distinct by their indexes; `keys` is room for n keys and three more.
using SmallSort = void (*)(Submission* table, int n, std::uint64_t* keys);
// - pack_keys: packs table[0, n) into keys[0, n), for the radix sort, and their OR and AND into
//   any_set and all_set; a form may put each key's index in too, which the radix sort passes
//   over, and copy the entries into copies[0, n) for its place_entries.
using PackKeys = void (*)(const Submission* table, int n, std::uint64_t* keys, EntryCopy* copies,
                          std::uint64_t& any_set, std::uint64_t& all_set);
// - place_entries: puts the entry of each key of keys[0, n) into sorted at next[the key's digit
//   at shift], which moves on; `copies` is what pack_keys copied.
using PlaceEntries = void (*)(const std::uint64_t* keys, int n, int shift, int* next,
                              const EntryCopy* copies, Submission* sorted);
// - place_in_order: puts the entry of each key of keys[0, n) into sorted[i], in order;
//   `copies` is what pack_keys copied.
using PlaceInOrder = void (*)(const std::uint64_t* keys, int n, const EntryCopy* copies,
                              Submission* sorted);

namespace submission_keys {

// next[v]: where the next key with digit v goes, in a counting pass.
using DigitStarts = std::array<int, DIGIT_MASK + 1>;

// Sets next to where the keys of keys[0, n) with each digit at `shift` start, `any_set` being
// their OR. Only the buckets up to the largest digit present are counted, rounded up to a power
// of two. Its loop is unrolled, which GCC does not do by itself.
inline void count_digit_starts(const std::uint64_t* keys, int n, int shift, std::uint64_t any_set,
                               DigitStarts& next) {
  const std::size_t buckets = std::bit_ceil(digit(any_set, shift) + 1);
  std::fill_n(next.begin(), buckets, 0);
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) ++next[digit(keys[i], shift)];
  counts_to_starts(next.data(), buckets);
}

// One stable counting pass: each key of keys[0, n) into scratch at next[its digit at shift],
// which moves on.
inline void scatter_by_digit(const std::uint64_t* keys, int n, int shift, DigitStarts& next,
                             std::uint64_t* scratch) {
#pragma GCC unroll 4
  for (int i = 0; i < n; ++i) scratch[next[digit(keys[i], shift)]++] = keys[i];
}

// The digit that is a key's run, and no more.
inline constexpr int RUN_DIGIT_SHIFT = NOT_ACCEPTED_SHIFT + (DIGITS - 1) * DIGIT_BITS;
static_assert(RUN_DIGIT_SHIFT == RUN_SHIFT && RUN_BITS <= DIGIT_BITS, "the last digit is the run");

// The moves per key that sorting the runs by insertion may take before it gives up.
inline constexpr int INSERTION_MOVES_PER_KEY = 4;

// How many of keys[1, n) have a time below the key's before them: none for a log in time order.
inline int time_descents(const std::uint64_t* keys, int n) {
  std::uint64_t descents = 0;
  for (int i = 1; i < n; ++i) {
    const auto time = static_cast<std::int64_t>((keys[i] >> TIME_SHIFT) & 0xFFFFFFFF);
    const auto before = static_cast<std::int64_t>((keys[i - 1] >> TIME_SHIFT) & 0xFFFFFFFF);
    descents += static_cast<std::uint64_t>(time - before) >> 63;  // the sign of a 33-bit difference
  }
  return static_cast<int>(descents);
}

// A log is taken to be in time order, as judges write, when its first TIME_ORDER_SAMPLE lines
// have at most TIME_ORDER_DESCENTS descents; then its runs are sorted by insertion.
inline constexpr int TIME_ORDER_SAMPLE = 64;
inline constexpr int TIME_ORDER_DESCENTS = 2;

// Sorts sorted[0, n) as radix_sort does, for a log whose runs are nearly in order, as a judge
// writes them: one stable counting pass by run into scratch, then insertion by the whole key,
// which moves a key only past greater ones of its own run (those of earlier runs are smaller),
// and so, in time order, only an accepted entry past rejected ones of the same time. Gives false,
// having written nothing but scratch, when that would take more than INSERTION_MOVES_PER_KEY
// moves per key.
template <PlaceInOrder place_in_order>
bool sort_by_runs(const std::uint64_t* keys, std::uint64_t* scratch, int n, std::uint64_t any_set,
                  const EntryCopy* copies, Submission* sorted) {
  DigitStarts next;
  count_digit_starts(keys, n, RUN_DIGIT_SHIFT, any_set, next);
  scatter_by_digit(keys, n, RUN_DIGIT_SHIFT, next, scratch);
  int moves_left = INSERTION_MOVES_PER_KEY * n;
  for (int i = 1; i < n; ++i) {
    const std::uint64_t key = scratch[i];
    if (scratch[i - 1] < key) continue;  // in order, as nearly every key of such a log is
    int j = i;
    do {
      scratch[j] = scratch[j - 1];
      --j;
    } while (j > 0 && scratch[j - 1] > key);
    scratch[j] = key;
    moves_left -= i - j;
    if (moves_left < 0) return false;
  }
  place_in_order(scratch, n, copies, sorted);
  return true;
}

// Sorts sorted[0, n), the entries whose keys are keys[0, n), by their keys' bits from
// NOT_ACCEPTED_SHIFT up, stably; any_set and all_set are the keys' OR and AND. A
// least-significant-digit radix sort, with keys and scratch[0, n) as room: one stable counting
// pass per digit, skipping the digits in which all keys agree (times below 1024 need one, the
// run one more); the last pass puts each entry in its place, by place_entries.
template <PlaceEntries place_entries>
void radix_sort(std::uint64_t* keys, std::uint64_t* scratch, int n, std::uint64_t any_set,
                std::uint64_t all_set, const EntryCopy* copies, Submission* sorted) {
  const std::uint64_t varying = any_set ^ all_set;
  std::array<int, DIGITS> shifts;
  int digits = 0;
  for (int shift = NOT_ACCEPTED_SHIFT; shift < RUN_SHIFT + RUN_BITS; shift += DIGIT_BITS) {
    if (digit(varying, shift) != 0) shifts[digits++] = shift;
  }
  for (int d = 0; d < digits; ++d) {
    const int shift = shifts[d];
    DigitStarts next;
    count_digit_starts(keys, n, shift, any_set, next);
    if (d + 1 < digits) {
      scatter_by_digit(keys, n, shift, next, scratch);
      std::swap(keys, scratch);
    } else {
      place_entries(keys, n, shift, next.data(), copies, sorted);
    }
  }
}

// The ordering kernel (stage_kernels.h) made of a table's four steps: one body for every form.
// A case in time order takes sort_by_runs, which saves the passes over the time's digits; any
// other, or one whose runs it gives up on, the radix sort.
template <SmallSort small_sort, PackKeys pack_keys, PlaceEntries place_entries,
          PlaceInOrder place_in_order>
void order_entries(Submission* table, int n) {
  assert(n >= 0 && n <= MAX_SUBMISSIONS);
  // Uninitialised: only [0, n) is used, and the small sort's three after it.
  std::array<std::uint64_t, MAX_SUBMISSIONS> keys;
  static_assert(RADIX_SORT_MIN - 1 + 3 <= MAX_SUBMISSIONS, "the small sort has its room");
  std::array<std::uint64_t, MAX_SUBMISSIONS> scratch;
  static_assert(
      sizeof keys + sizeof scratch + sizeof(EntryCopy) * MAX_SUBMISSIONS <= std::size_t{256} * 1024,
      "the keys fit on the stack");
  if (n < RADIX_SORT_MIN) {
    small_sort(table, n, keys.data());
    return;
  }
  std::uint64_t any_set = 0;
  std::uint64_t all_set = 0;
  std::array<EntryCopy, MAX_SUBMISSIONS> copies;  // uninitialised, and left so where unused
  pack_keys(table, n, keys.data(), copies.data(), any_set, all_set);
  if (time_descents(keys.data(), std::min(n, TIME_ORDER_SAMPLE)) <= TIME_ORDER_DESCENTS &&
      sort_by_runs<place_in_order>(keys.data(), scratch.data(), n, any_set, copies.data(), table)) {
    return;
  }
  radix_sort<place_entries>(keys.data(), scratch.data(), n, any_set, all_set, copies.data(), table);
}

}  // namespace submission_keys

// The portable ordering kernel.
void order_entries_portable(Submission* table, int n);
