// AVX2 ordering kernel (stage_kernels.h): the ordering's steps with the keys packed and unpacked
// four at a time and the rank sort comparing four keys at once. Each step gives what its portable
// form in submission_ordering.cc gives, lane by lane: the same key fields by the same formulas,
// the same ranks by the same compares (keys are below 2^63, so a signed compare orders them).
// Tests: the whole suite on the avx2 table, OrderSubmissions.GivesWhatAStableSortGives above all.
// Bench: stages_bench BM_OrderSubmissions.
#include <immintrin.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "submission_keys.h"
#include "x86/kernels.h"

using namespace submission_keys;  // NOLINT(google-build-using-namespace): the ordering's own

namespace {

// The entries four keys were packed from, as unpack gives them, with AVX2: entry j of the four
// is entries[j]. The run, at most 10 bits, is divided by ten as run * 52429 >> 19.
struct FourEntries {
  __m128i entry[4];
};
AVX2_TARGET FourEntries unpack_four(__m256i key) {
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
AVX2_TARGET void place_four(__m256i mine, __m256i ranks, Submission* sorted, int at, int n) {
  alignas(32) std::int64_t rank[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(rank), ranks);
  const FourEntries entries = unpack_four(mine);
  for (int k = 0; k < 4 && at + k < n; ++k) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sorted + rank[k]), entries.entry[k]);
  }
}

// The rank sort for the GROUPS fours of keys from keys[first]: the ranks of four keys at
// once, each against one other key per compare (keys are below 2^63, so a signed compare orders
// them), in one walk over the keys. The last four may run past n, where the keys are 0, as
// pack_fours leaves them; their ranks are not used.
template <int GROUPS>
AVX2_TARGET void rank_groups(const std::uint64_t* keys, Submission* sorted, int first, int n) {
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

// Up to sixteen keys ranked in one walk over them, more in walks for sixteen. The keys after the
// last up to a multiple of four are 0, as pack_fours leaves them: made and stored with the last
// keys, so that the wide loads here take their bytes from one store.
AVX2_TARGET void rank_packed(const std::uint64_t* keys, Submission* sorted, int n) {
  assert(std::all_of(keys + n, keys + (n + 3) / 4 * 4, [](std::uint64_t k) { return k == 0; }));
  int first = 0;
  for (; n - first > 16; first += 16) rank_groups<4>(keys, sorted, first, n);
  switch ((n - first + 3) / 4) {
    case 4: rank_groups<4>(keys, sorted, first, n); break;
    case 3: rank_groups<3>(keys, sorted, first, n); break;
    case 2: rank_groups<2>(keys, sorted, first, n); break;
    case 1: rank_groups<1>(keys, sorted, first, n); break;
    default: break;  // no key left
  }
}

// The keys, with their indexes, of the four entries whose words `first` (entries i, i + 1) and
// `second` (i + 2, i + 3) hold, as pack_keys_portable makes them: entries i .. i + 3 in the lanes.
AVX2_TARGET __m256i keys_of_four(__m256i first, __m256i second, __m256i indexes) {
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
AVX2_TARGET __m256i keys_of_four_at(const Submission* table, __m256i indexes) {
  return keys_of_four(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table)),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 2)), indexes);
}

// The keys of table[0, n), with their indexes, four at a time, into keys[0, n), and their OR and
// AND; the keys after the last up to a multiple of four are zero. GCC's own vectors for the
// portable loop cost more than the portable code: each entry's fields must be gathered from its 16
// bytes.
// Inlined, so that the rank sort, which needs no OR and AND, is left without them.
[[gnu::always_inline]] inline AVX2_TARGET void pack_fours(const Submission* table, int n,
                                                          std::uint64_t* keys,
                                                          std::uint64_t& any_set,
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

// The AVX2 forms of the ordering's four steps (submission_keys.h). The small sort ranks keys at
// every size, four at a time, which the portable form's network does not beat here.
AVX2_TARGET void small_sort_avx2(Submission* table, int n, std::uint64_t* keys) {
  std::uint64_t any_set = 0;
  std::uint64_t all_set = 0;
  pack_fours(table, n, keys, any_set, all_set);
  rank_packed(keys, table, n);
}

AVX2_TARGET void pack_keys_avx2(const Submission* table, int n, std::uint64_t* keys,
                                EntryCopy* /*copies*/, std::uint64_t& any_set,
                                std::uint64_t& all_set) {
  pack_fours(table, n, keys, any_set, all_set);
}

// The entries made four at a time from their keys, which is faster here than moving them from
// copies as the portable form does, and placed one by one as it places them.
AVX2_TARGET void place_entries_avx2(const std::uint64_t* keys, int n, int shift, int* next,
                                    const EntryCopy* /*copies*/, Submission* sorted) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const FourEntries entries =
        unpack_four(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + i)));
    for (int j = 0; j < 4; ++j) {
      Submission* const place = sorted + next[digit(keys[i + j], shift)]++;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(place), entries.entry[j]);
    }
  }
  for (; i < n; ++i) sorted[next[digit(keys[i], shift)]++] = unpack(keys[i]);
}

// The entries made four at a time and stored in order.
AVX2_TARGET void place_in_order_avx2(const std::uint64_t* keys, int n, const EntryCopy* /*copies*/,
                                     Submission* sorted) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const FourEntries entries =
        unpack_four(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(keys + i)));
    for (int j = 0; j < 4; ++j) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(sorted + i + j), entries.entry[j]);
    }
  }
  for (; i < n; ++i) sorted[i] = unpack(keys[i]);
}

}  // namespace

void order_entries_avx2(Submission* table, int n) {
  order_entries<small_sort_avx2, pack_keys_avx2, place_entries_avx2, place_in_order_avx2>(table, n);
}
