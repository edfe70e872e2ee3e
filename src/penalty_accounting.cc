// Hot: ordering and accounting are about a third of a run on full cases.
//
// The plain procedures: order_submissions is an exchange sort (for each entry i, each later
// entry j, exchange them when i must follow j: contestant, problem, time, an accepted entry
// before a rejected one at the same time); accounting walks the runs of one contestant and
// problem, looking up whether the problem was solved, and adds the first accepted time and 20
// per rejected entry before it.
//
// Instead: each entry is packed into one 64-bit key whose unsigned order is that order (below), and
// the keys are sorted by a radix sort, or under RADIX_SORT_MIN entries by a rank sort, whose keys
// hold their entry's index, so that they are distinct (the vector form puts it in every key, and
// the radix sort passes over it). Both are stable, so the table ends as a stable sort leaves it.
// Where the CPU has AVX2, the rank sort compares four keys at once (rank_sort_vector), the keys of
// both are packed four at a time (pack_keys_vector), both sorts make their entries from the keys
// four at a time (unpack_four), and the radix sort's counts become where each bucket starts eight
// at a time (counts_to_starts_vector), in place of a chain of one add per bucket. The order can
// differ from the exchange sort's only among entries of one contestant, problem and time, where
// accepted entries still come first and the rest are rejected or neutral in some order: the same
// rejects stand before the same first accepted entry, so the sums are the same. Accounting skips
// the solved lookup, since a run with no accepted entry adds nothing by itself. It keeps one word
// of counts of the run's entries so far (accepted, and the cost of the rejected), which each
// entry's verdict steps by a value from a table; an entry is the run's first accepted one when it
// is accepted and the word has no accepted count, which the sign of one subtraction tells. Nothing
// branches on the data, since run starts and verdicts follow no pattern.
//
// Guarded by OrderSubmissions.GivesWhatAPlainSortGives (every size either side of the switch,
// narrow and wide keys, four buckets and up to 2048, against a stable sort), the
// AccumulatePenalties tables and the model property test (the plain procedures); CI runs the scalar
// forms in make test-fallback. On full cases BM_OrderSubmissions/1000 takes 4.3 µs against 3.3 ms
// for the exchange sort (6.0 µs without the AVX2 packing and unpacking, which take 6 and 15
// instructions an entry against 24 for GCC's own vectors of the plain packing loop and 25 for the
// plain unpacking; the bucket starts in vectors took it from 4.6 to 4.3 µs, best of 7, and the
// worst-shape log 2.6 % fewer instructions and 1.5 % less time in 31 alternating runs), and
// BM_AccumulatePenalties/1000 2.3 µs against 9.8 µs for the walk with branches and the lookup, when
// its state was 0/1 flags moved by arithmetic (30 instructions an entry); the word of counts takes
// 20 instructions an entry, and 1.7 to 2.0 µs against 2.2 to 3.0 µs for the flags (best of 7 to 9
// interleaved runs; the worst-shape log 5 % faster in 21 alternating runs). On ten-line cases
// ordering takes 55 ns with the AVX2 rank sort against 76 ns with the scalar one (best of 11
// interleaved runs), 41 to 42 ns with their keys packed in vectors too (against 45 ns; the
// many-small-cases log then takes 2.3 % fewer instructions), and 38.5 against 40.6 ns with up to
// sixteen keys ranked in one walk over them, their last four stored as one (best of 15; the
// many-small-cases log 3 % faster). Ranked in one walk but loaded from the narrower stores of a
// plain tail, they took 45 ns: the wide loads wait for those stores.
//
//   key: bits 51..60 run | 19..50 time, sign flipped | 18 not accepted | 8..17 index | 0..7 verdict
#include "penalty_accounting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cpu_features.h"

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
#include <immintrin.h>
#endif

namespace {

constexpr int INDEX_SHIFT = 8;
constexpr int INDEX_BITS = 10;
constexpr int NOT_ACCEPTED_SHIFT = INDEX_SHIFT + INDEX_BITS;
constexpr int TIME_SHIFT = NOT_ACCEPTED_SHIFT + 1;
constexpr int RUN_SHIFT = TIME_SHIFT + 32;
constexpr int RUN_BITS = 10;
constexpr std::int32_t RUNS_PER_CONTESTANT = MAX_PROBLEMS + 1;
// A run is one number for a contestant and a problem.
constexpr std::int32_t MAX_RUN = MAX_CONTESTANTS * RUNS_PER_CONTESTANT + MAX_PROBLEMS;
static_assert(MAX_SUBMISSIONS <= (1 << INDEX_BITS), "an entry's index fits its bits of the key");
static_assert(MAX_RUN < (1 << RUN_BITS), "a run number fits its bits of the key");
static_assert(RUN_SHIFT + RUN_BITS < 64,
              "keys are below 2^63, so that rank_sort can subtract them");

// An entry as its key, with no index. Its contestant and problem must index the tables.
std::uint64_t pack(const Submission& s) {
  assert(s.contestant >= 1 && s.contestant <= MAX_CONTESTANTS && s.problem >= 1 &&
         s.problem <= MAX_PROBLEMS);
  const auto run = static_cast<std::uint32_t>(s.contestant * RUNS_PER_CONTESTANT + s.problem);
  const std::uint32_t time = static_cast<std::uint32_t>(s.time) ^ 0x80000000U;
  return std::uint64_t{run} << RUN_SHIFT | std::uint64_t{time} << TIME_SHIFT |
         static_cast<std::uint64_t>(s.verdict != ACCEPTED) << NOT_ACCEPTED_SHIFT |
         std::uint64_t{static_cast<unsigned char>(s.verdict)};
}

// The entry a key was packed from.
Submission unpack(std::uint64_t key) {
  const auto run = static_cast<std::int32_t>(key >> RUN_SHIFT);
  const auto time = static_cast<std::uint32_t>(key >> TIME_SHIFT) ^ 0x80000000U;
  return {run / RUNS_PER_CONTESTANT, run % RUNS_PER_CONTESTANT, static_cast<std::int32_t>(time),
          static_cast<char>(key & 0xFF)};
}

// Below this many entries, sorting by counting ranks beats counting passes over digits.
constexpr int RADIX_SORT_MIN = 64;

// Puts the entries of keys[0, n), which are distinct, in order into sorted[0, n): each goes to
// its rank, the number of keys below it. Quadratic but without a branch on the data, which
// suits the few entries of a small case. keys[j] - key wraps past 2^63, setting its top bit,
// exactly when keys[j] is below key, since keys are below 2^63.
void rank_sort(const std::uint64_t* keys, Submission* sorted, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint64_t key = keys[i];
    std::uint64_t rank = 0;
#pragma GCC unroll 4  // a fifth fewer instructions on ten-entry cases
    for (int j = 0; j < n; ++j) rank += (keys[j] - key) >> 63;
    sorted[rank] = unpack(key);
  }
}

// Packs the keys of table[0, n), each with its index when with_indexes is true, into
// keys[0, n), adding them to their OR and AND, any_set and all_set. The radix sort passes over
// the index, and its plain loop takes four instructions an entry fewer without it.
void pack_keys_plain(const Submission* table, int n, bool with_indexes, std::uint64_t* keys,
                     std::uint64_t& any_set, std::uint64_t& all_set) {
  for (int i = 0; i < n; ++i) {
    const std::uint64_t index = with_indexes ? static_cast<std::uint64_t>(i) : 0;
    const std::uint64_t key = pack(table[i]) | index << INDEX_SHIFT;
    keys[i] = key;
    any_set |= key;
    all_set &= key;
  }
}

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS

// The entries four keys were packed from, as unpack gives them, with AVX2: entry j of the four
// is entries[j]. The run, at most 10 bits, is divided by ten as run * 52429 >> 19.
struct FourEntries {
  __m128i entry[4];
};
__attribute__((target("avx2"))) FourEntries unpack_four(__m256i key) {
  static_assert(MAX_RUN < (1 << 16), "run * 52429 >> 19 is run / 10 below 2^16");
  static_assert(RUNS_PER_CONTESTANT == 10, "the division is by ten");
  const __m256i run = _mm256_srli_epi64(key, RUN_SHIFT);
  const __m256i contestant =
      _mm256_srli_epi64(_mm256_mul_epu32(run, _mm256_set1_epi64x(52429)), 19);
  const __m256i problem =
      _mm256_sub_epi64(run, _mm256_mul_epu32(contestant, _mm256_set1_epi64x(RUNS_PER_CONTESTANT)));
  const __m256i time = _mm256_xor_si256(
      _mm256_and_si256(_mm256_srli_epi64(key, TIME_SHIFT), _mm256_set1_epi64x(0xFFFFFFFF)),
      _mm256_set1_epi64x(0x80000000));
  const __m256i verdict = _mm256_and_si256(key, _mm256_set1_epi64x(0xFF));
  // Each entry's two words, then entries 0 and 2 in one vector, 1 and 3 in the other.
  const __m256i who = _mm256_or_si256(contestant, _mm256_slli_epi64(problem, 32));
  const __m256i what = _mm256_or_si256(time, _mm256_slli_epi64(verdict, 32));
  const __m256i even = _mm256_unpacklo_epi64(who, what);
  const __m256i odd = _mm256_unpackhi_epi64(who, what);
  return {{_mm256_castsi256_si128(even), _mm256_castsi256_si128(odd),
           _mm256_extracti128_si256(even, 1), _mm256_extracti128_si256(odd, 1)}};
}

// Puts the four entries whose keys are `mine` and whose ranks are `ranks` in their places in
// sorted, those of them that are keys[at, n).
__attribute__((target("avx2"))) void place_four(__m256i mine, __m256i ranks, Submission* sorted,
                                                int at, int n) {
  alignas(32) std::int64_t rank[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(rank), ranks);
  const FourEntries entries = unpack_four(mine);
  for (int k = 0; k < 4 && at + k < n; ++k) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sorted + rank[k]), entries.entry[k]);
  }
}

// rank_sort with AVX2 for the GROUPS fours of keys from keys[first]: the ranks of four keys at
// once, each against one other key per compare (keys are below 2^63, so a signed compare orders
// them), in one walk over the keys. The last four may run past n, where the keys are 0, as
// pack_keys_vector leaves them; their ranks are not used.
template <int GROUPS>
__attribute__((target("avx2"))) void rank_groups_vector(std::uint64_t* keys, Submission* sorted,
                                                        int first, int n) {
  static_assert(GROUPS >= 1 && GROUPS <= 4);
  // Named rather than in an array, which GCC 12 keeps on the stack.
  const auto* const at = reinterpret_cast<const __m256i*>(keys + first);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i mine0 = _mm256_loadu_si256(at);
  const __m256i mine1 = GROUPS > 1 ? _mm256_loadu_si256(at + 1) : zero;
  const __m256i mine2 = GROUPS > 2 ? _mm256_loadu_si256(at + 2) : zero;
  const __m256i mine3 = GROUPS > 3 ? _mm256_loadu_si256(at + 3) : zero;
  __m256i ranks0 = zero, ranks1 = zero, ranks2 = zero, ranks3 = zero;
  for (int j = 0; j < n; ++j) {  // minus one in each lane whose key is above keys[j]
    const __m256i other = _mm256_set1_epi64x(static_cast<std::int64_t>(keys[j]));
    ranks0 = _mm256_sub_epi64(ranks0, _mm256_cmpgt_epi64(mine0, other));
    if constexpr (GROUPS > 1) ranks1 = _mm256_sub_epi64(ranks1, _mm256_cmpgt_epi64(mine1, other));
    if constexpr (GROUPS > 2) ranks2 = _mm256_sub_epi64(ranks2, _mm256_cmpgt_epi64(mine2, other));
    if constexpr (GROUPS > 3) ranks3 = _mm256_sub_epi64(ranks3, _mm256_cmpgt_epi64(mine3, other));
  }
  place_four(mine0, ranks0, sorted, first, n);
  if constexpr (GROUPS > 1) place_four(mine1, ranks1, sorted, first + 4, n);
  if constexpr (GROUPS > 2) place_four(mine2, ranks2, sorted, first + 8, n);
  if constexpr (GROUPS > 3) place_four(mine3, ranks3, sorted, first + 12, n);
}

// rank_sort with AVX2: up to sixteen keys in one walk over them, more in walks for sixteen. The
// keys after the last up to a multiple of four must be 0, as pack_keys_vector leaves them: made
// and stored with the last keys, so that the wide loads here take their bytes from one store.
__attribute__((target("avx2"))) void rank_sort_vector(std::uint64_t* keys, Submission* sorted,
                                                      int n) {
  assert(std::all_of(keys + n, keys + (n + 3) / 4 * 4, [](std::uint64_t k) { return k == 0; }));
  int first = 0;
  for (; n - first > 16; first += 16) rank_groups_vector<4>(keys, sorted, first, n);
  switch ((n - first + 3) / 4) {
    case 4: rank_groups_vector<4>(keys, sorted, first, n); break;
    case 3: rank_groups_vector<3>(keys, sorted, first, n); break;
    case 2: rank_groups_vector<2>(keys, sorted, first, n); break;
    case 1: rank_groups_vector<1>(keys, sorted, first, n); break;
    default: break;  // no key left
  }
}

// The keys, with their indexes, of the four entries whose words `first` (entries i, i + 1) and
// `second` (i + 2, i + 3) hold, as pack_keys_plain makes them: entries i .. i + 3 in the lanes.
__attribute__((target("avx2"))) __m256i keys_of_four(__m256i first, __m256i second,
                                                     __m256i indexes) {
  static_assert(sizeof(Submission) == 16 && offsetof(Submission, problem) == 4 &&
                    offsetof(Submission, time) == 8 && offsetof(Submission, verdict) == 12,
                "an entry is two 64-bit words: contestant and problem, time and verdict");
  // Entries i, i + 2 | i + 1, i + 3 in the lanes: contestant and problem, time and verdict.
  const __m256i who = _mm256_unpacklo_epi64(first, second);
  const __m256i what = _mm256_unpackhi_epi64(first, second);
  // contestant * RUNS_PER_CONTESTANT + problem; the multiply takes each lane's low 32 bits.
  const __m256i run = _mm256_add_epi64(
      _mm256_mul_epu32(who, _mm256_set1_epi64x(RUNS_PER_CONTESTANT)), _mm256_srli_epi64(who, 32));
  const __m256i time = _mm256_srli_epi64(
      _mm256_slli_epi64(_mm256_xor_si256(what, _mm256_set1_epi64x(0x80000000)), 32),
      32 - TIME_SHIFT);
  const __m256i verdict = _mm256_and_si256(_mm256_srli_epi64(what, 32), _mm256_set1_epi64x(0xFF));
  const __m256i not_accepted = _mm256_andnot_si256(
      _mm256_cmpeq_epi64(verdict, _mm256_set1_epi64x(static_cast<unsigned char>(ACCEPTED))),
      _mm256_set1_epi64x(std::int64_t{1} << NOT_ACCEPTED_SHIFT));
  const __m256i key = _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi64(run, RUN_SHIFT), time),
                                      _mm256_or_si256(not_accepted, verdict));
  return _mm256_or_si256(_mm256_permute4x64_epi64(key, 0xD8), indexes);
}

// keys_of_four for table[0, 4).
__attribute__((target("avx2"))) __m256i keys_of_four_at(const Submission* table, __m256i indexes) {
  return keys_of_four(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table)),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 2)), indexes);
}

// The keys of table[0, n) into keys[0, n), as pack_keys_plain gives them, four at a time with
// AVX2, and their OR and AND; the keys after the last up to a multiple of four are zero. GCC's
// own vectors for this loop cost more than plain code: each entry's fields must be gathered
// from its 16 bytes.
__attribute__((target("avx2"))) void pack_keys_vector(const Submission* table, int n,
                                                      std::uint64_t* keys, std::uint64_t& any_set,
                                                      std::uint64_t& all_set) {
  const auto index = [](int i) { return std::int64_t{i} << INDEX_SHIFT; };
  __m256i indexes = _mm256_setr_epi64x(index(0), index(1), index(2), index(3));
  __m256i any = _mm256_setzero_si256();
  __m256i all = _mm256_set1_epi64x(-1);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256i key = keys_of_four_at(table + i, indexes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i), key);
    any = _mm256_or_si256(any, key);
    all = _mm256_and_si256(all, key);
    indexes = _mm256_add_epi64(indexes, _mm256_set1_epi64x(index(4)));
  }
  if (i < n) {
    // The last one to three keys, made with those of the entries after them, which the table
    // holds from earlier cases, and then cleared: one store of four keys, from which a load of
    // them takes its bytes at once, as it cannot from several narrower stores.
    static_assert(MAX_SUBMISSIONS % 4 == 0, "the table and the keys hold whole fours");
    const __m256i present =
        _mm256_cmpgt_epi64(_mm256_set1_epi64x(n - i), _mm256_setr_epi64x(0, 1, 2, 3));
    const __m256i key = _mm256_and_si256(keys_of_four_at(table + i, indexes), present);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + i), key);
    any = _mm256_or_si256(any, key);
    all = _mm256_and_si256(all, _mm256_or_si256(key, _mm256_andnot_si256(present, all)));
  }
  alignas(32) std::uint64_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), any);
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 4), all);
  any_set = lanes[0] | lanes[1] | lanes[2] | lanes[3];
  all_set = lanes[4] & lanes[5] & lanes[6] & lanes[7];
}

#endif

constexpr int DIGIT_BITS = 11;
constexpr int DIGITS = 4;
constexpr std::uint64_t DIGIT_MASK = (std::uint64_t{1} << DIGIT_BITS) - 1;
// The digits, from NOT_ACCEPTED_SHIFT up in steps of DIGIT_BITS, reach the key's last bit.
static_assert(NOT_ACCEPTED_SHIFT + DIGITS * DIGIT_BITS >= RUN_SHIFT + RUN_BITS,
              "four radix digits cover the key above the index");

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS

// The last pass's placing: each entry of keys[0, n), unpacked, into sorted at next[its digit at
// shift], which then moves on, as the scalar loop does; the entries are made four at a time.
__attribute__((target("avx2"))) void place_entries_vector(const std::uint64_t* keys, int n,
                                                          int shift, int* next,
                                                          Submission* sorted) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const FourEntries entries =
        unpack_four(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + i)));
    for (int j = 0; j < 4; ++j) {
      Submission* const place = sorted + next[(keys[i + j] >> shift) & DIGIT_MASK]++;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(place), entries.entry[j]);
    }
  }
  for (; i < n; ++i) sorted[next[(keys[i] >> shift) & DIGIT_MASK]++] = unpack(keys[i]);
}

#endif

// Turns counts[0, buckets) into where each bucket starts: the sum of the counts before it.
void counts_to_starts_plain(int* counts, std::size_t buckets) {
  int before = 0;  // keys with a smaller digit
#pragma GCC unroll 4
  for (std::size_t v = 0; v < buckets; ++v) {
    const int count = counts[v];
    counts[v] = before;
    before += count;
  }
}

#if defined(__x86_64__) && SCOREBOARD_X86_PATHS

// counts_to_starts_plain for a multiple of eight buckets, eight at a time with AVX2: each
// vector's own running sums in two shifts and adds per half and one add across the halves, then
// the sum of the buckets before it, which is all that one vector waits for from the one before.
__attribute__((target("avx2"))) void counts_to_starts_vector(int* counts, std::size_t buckets) {
  assert(buckets % 8 == 0);
  __m256i before = _mm256_setzero_si256();  // in every lane
  for (std::size_t v = 0; v < buckets; v += 8) {
    auto* const at = reinterpret_cast<__m256i*>(counts + v);
    const __m256i count = _mm256_loadu_si256(at);
    __m256i sums = _mm256_add_epi32(count, _mm256_slli_si256(count, 4));
    sums = _mm256_add_epi32(sums, _mm256_slli_si256(sums, 8));  // within each half
    const __m256i low_half_sum = _mm256_shuffle_epi32(sums, 0xFF);
    sums = _mm256_add_epi32(sums, _mm256_permute2x128_si256(low_half_sum, low_half_sum, 0x08));
    _mm256_storeu_si256(at, _mm256_add_epi32(before, _mm256_sub_epi32(sums, count)));
    before = _mm256_add_epi32(before, _mm256_permutevar8x32_epi32(sums, _mm256_set1_epi32(7)));
  }
}

#endif

// counts_to_starts_plain in the form this CPU runs fastest.
void counts_to_starts(int* counts, std::size_t buckets) {
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
  if (buckets % 8 == 0 && cpu_features().avx2) {
    counts_to_starts_vector(counts, buckets);
    return;
  }
#endif
  counts_to_starts_plain(counts, buckets);
}

// Sorts sorted[0, n), the entries whose keys are keys[0, n) in the same order, by their keys'
// bits from NOT_ACCEPTED_SHIFT up, keeping the order they have where those bits are equal (the
// bits below need no order); any_set and all_set are the keys' OR and AND. A
// least-significant-digit radix sort, with keys and scratch[0, n) as room: one stable
// counting pass per 11-bit digit, skipping the digits in which all keys agree. Four digits
// cover the 43 bits; times below 1024 need one, the run one more. The last pass puts each
// entry in its place. Its loops are unrolled four times, which GCC does not do by itself:
// BM_OrderSubmissions/1000 6.0 µs against 7.4 µs (best of 11 interleaved runs).
void radix_sort(std::uint64_t* keys, std::uint64_t* scratch, int n, std::uint64_t any_set,
                std::uint64_t all_set, Submission* sorted) {
  const std::uint64_t varying = any_set ^ all_set;
  std::array<int, DIGITS> shifts;
  int digits = 0;
  for (int shift = NOT_ACCEPTED_SHIFT; shift < RUN_SHIFT + RUN_BITS; shift += DIGIT_BITS) {
    if (((varying >> shift) & DIGIT_MASK) != 0) shifts[digits++] = shift;
  }
  for (int d = 0; d < digits; ++d) {
    const int shift = shifts[d];
    // Only the buckets up to the largest digit present are counted, rounded up to a power of
    // two.
    const std::size_t buckets = std::bit_ceil(((any_set >> shift) & DIGIT_MASK) + 1);
    std::array<int, DIGIT_MASK + 1> next;  // next[v]: where the next key with digit v goes
    std::fill_n(next.begin(), buckets, 0);
#pragma GCC unroll 4
    for (int i = 0; i < n; ++i) ++next[(keys[i] >> shift) & DIGIT_MASK];
    counts_to_starts(next.data(), buckets);
    if (d + 1 < digits) {
#pragma GCC unroll 4
      for (int i = 0; i < n; ++i) scratch[next[(keys[i] >> shift) & DIGIT_MASK]++] = keys[i];
      std::swap(keys, scratch);
    } else {
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
      if (cpu_features().avx2) {
        place_entries_vector(keys, n, shift, next.data(), sorted);
        return;
      }
#endif
#pragma GCC unroll 4
      for (int i = 0; i < n; ++i) {
        sorted[next[(keys[i] >> shift) & DIGIT_MASK]++] = unpack(keys[i]);
      }
    }
  }
}

}  // namespace

void order_submissions(CaseTables& tables) {
  const int n = tables.submission_count;
  assert(n >= 0 && n <= MAX_SUBMISSIONS);
  std::array<std::uint64_t, MAX_SUBMISSIONS> keys;  // uninitialised: only [0, n) is used
  std::array<std::uint64_t, MAX_SUBMISSIONS> scratch;
  static_assert(sizeof keys + sizeof scratch <= std::size_t{256} * 1024,
                "the keys fit on the stack");
  Submission* const table = tables.submissions.data() + 1;
  std::uint64_t any_set = 0;
  std::uint64_t all_set = ~std::uint64_t{0};
  const bool rank = n < RADIX_SORT_MIN;  // the rank sort needs the indexes
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
  if (cpu_features().avx2) {
    pack_keys_vector(table, n, keys.data(), any_set, all_set);
    if (rank) {
      rank_sort_vector(keys.data(), table, n);
    } else {
      radix_sort(keys.data(), scratch.data(), n, any_set, all_set, table);
    }
    return;
  }
#endif
  pack_keys_plain(table, n, /*with_indexes=*/rank, keys.data(), any_set, all_set);
  if (rank) {
    rank_sort(keys.data(), table, n);
  } else {
    radix_sort(keys.data(), scratch.data(), n, any_set, all_set, table);
  }
}

namespace {

// By verdict: what an entry adds to accounting's counts of a run (the accepted entries in the
// high half, REJECT_PENALTY per rejected entry in the low half), and ACCEPTED_ONE where it is
// not accepted, so that it cannot pass for the run's first accepted entry.
//
//   counts: bits 32..63 accepted entries | bits 0..31 cost of the rejected entries
constexpr std::uint64_t ACCEPTED_ONE = std::uint64_t{1} << 32;
static_assert(REJECT_PENALTY * MAX_SUBMISSIONS < (std::int64_t{1} << 32),
              "the cost of a case's rejects fits the low half");
static_assert(
    MAX_SUBMISSIONS < (std::int64_t{1} << 31),
    "the accepted count keeps counts below 2^63, so that a difference's sign orders them");
struct VerdictSteps {
  std::array<std::uint64_t, 256> counts{};
  std::array<std::uint64_t, 256> not_accepted{};
};
constexpr VerdictSteps VERDICT_STEPS = [] {
  VerdictSteps steps;
  steps.not_accepted.fill(ACCEPTED_ONE);
  steps.counts[static_cast<unsigned char>(ACCEPTED)] = ACCEPTED_ONE;
  steps.not_accepted[static_cast<unsigned char>(ACCEPTED)] = 0;
  steps.counts[static_cast<unsigned char>(REJECTED)] = REJECT_PENALTY;
  return steps;
}();

// `before`, or 0 where `entry_run` is not `run`, without a branch: run starts follow no pattern,
// and a branch on them is mispredicted. GCC 12 compiled the plain forms of this into a branch or
// a mask made in four instructions, so on x86-64 it is a conditional move written out.
std::uint64_t kept_within_run(std::uint64_t before, std::uint64_t entry_run, std::uint64_t run) {
#if defined(__x86_64__) && SCOREBOARD_X86_PATHS
  asm("cmpq %[run], %[entry_run]\n\t"
      "cmovneq %[zero], %[before]"
      : [before] "+r"(before)
      : [entry_run] "r"(entry_run), [run] "r"(run), [zero] "r"(std::uint64_t{0})
      : "cc");
  return before;
#else
  return before & (0 - static_cast<std::uint64_t>(entry_run == run));
#endif
}

}  // namespace

void accumulate_penalties(CaseTables& tables) {
  // A run is one contestant's entries on one problem, earliest first. Its first accepted entry
  // adds its time and the cost of the run's rejected entries before it, which are counted from
  // the run's start.
  std::uint64_t run = 0;     // the contestant and problem of the run, as one number
  std::uint64_t before = 0;  // the counts of the run's entries so far
  for (int i = 1; i <= tables.submission_count; ++i) {
    const Submission& entry = tables.submissions[i];
    std::uint64_t entry_run;
    std::memcpy(&entry_run, &entry.contestant, sizeof entry_run);
    before = kept_within_run(before, entry_run, run);
    run = entry_run;
    const auto verdict = static_cast<unsigned char>(entry.verdict);
    // All ones when this is the run's first accepted entry: accepted, and no accepted one before.
    const std::int64_t first =
        static_cast<std::int64_t>((before | VERDICT_STEPS.not_accepted[verdict]) - ACCEPTED_ONE) >>
        63;
    const auto rejects_cost = static_cast<std::int64_t>(static_cast<std::uint32_t>(before));
    tables.penalty_time[entry.contestant] += (entry.time + rejects_cost) & first;
    before += VERDICT_STEPS.counts[verdict];
  }
}
