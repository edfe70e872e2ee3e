// AVX2 reading kernel (stage_kernels.h): read_tidy_lines_portable 64 bytes at a time.
// Compares give one bit per byte for newlines, spaces and digits, and every line ending in the
// window is found from those masks. A line's layout (its spaces and verdict) is one key, looked
// up in a table (layout_slot); its shuffle moves each number's digits into lanes, and
// multiply-adds make the numbers. It takes only tidy lines whose numbers fit the lanes, and
// gives their digits the same weights, so it records what the portable loop records; any other
// line it hands to the portable parse_tidy_line.
//   line:  c..c ' ' p..p ' ' t..t ' ' V [\r] \n   (at most 15 bytes before the newline)
//   lanes: bytes 0..3 contestant | 4..7 problem | 8..15 time, each right-aligned, 0 before
//   entry: bytes 0..3 contestant | 4..7 problem | 8..11 time | 12 verdict | 13..15 zero
// Tests: TidyLineAvx2.* against the portable loop, the suite on the avx2 table. Bench:
// stages_bench BM_ReadTidyLines.
#include "submission_reader.h"

#include <immintrin.h>

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "char_classes.h"
#include "text_input.h"
#include "x86/kernels.h"
#include "x86/testing.h"

namespace {

// A window is 64 bytes from a byte of the block. A line's 16 bytes are loaded only for a line
// of at most 15 bytes that ends inside the block, so they end within 8 bytes past it.
static_assert(INPUT_READ_AHEAD >= 64, "a window of 64 bytes can be loaded from any byte");
static_assert(sizeof(Submission) == 16 && offsetof(Submission, problem) == 4 &&
                  offsetof(Submission, time) == 8 && offsetof(Submission, verdict) == 12,
              "a Submission is stored as one 16-byte vector");

constexpr int CONTESTANT_LANE = 0, PROBLEM_LANE = 4, TIME_LANE = 8;
constexpr unsigned MAX_SHORT = 4;  // digits of a contestant or a problem in its lane
constexpr unsigned MAX_TIME = 8;   // digits of a time in its lane
// The fewest bytes a tidy line has before its newline: "1 1 1 C".
constexpr unsigned MIN_TIDY = 7;

using Shuffle = std::array<std::int8_t, 16>;

// The shuffle for fields of these lengths: lane byte i takes line byte shuffle[i], or a zero
// where shuffle[i] is -1.
constexpr Shuffle shuffle_for(unsigned contestant, unsigned problem, unsigned time) {
  Shuffle shuffle{};
  for (auto& byte : shuffle) byte = -1;
  const auto place = [&shuffle](int lane, unsigned width, unsigned start, unsigned length) {
    for (unsigned i = 0; i < length; ++i) {
      shuffle[static_cast<unsigned>(lane) + width - length + i] =
          static_cast<std::int8_t>(start + i);
    }
  };
  place(CONTESTANT_LANE, MAX_SHORT, 0, contestant);
  place(PROBLEM_LANE, MAX_SHORT, contestant + 1, problem);
  place(TIME_LANE, MAX_TIME, contestant + problem + 2, time);
  return shuffle;
}

// Every shuffle, by (contestant - 1, problem - 1, time - 1) lengths.
constexpr unsigned shuffle_index(unsigned contestant, unsigned problem, unsigned time) {
  return ((contestant - 1) * MAX_SHORT + (problem - 1)) * MAX_TIME + (time - 1);
}
constexpr auto SHUFFLES = [] {
  std::array<Shuffle, std::size_t{MAX_SHORT} * MAX_SHORT * MAX_TIME> table{};
  for (unsigned c = 1; c <= MAX_SHORT; ++c) {
    for (unsigned p = 1; p <= MAX_SHORT; ++p) {
      for (unsigned t = 1; t <= MAX_TIME; ++t) table[shuffle_index(c, p, t)] = shuffle_for(c, p, t);
    }
  }
  return table;
}();

// A line's layout, found from where its spaces and its verdict are: the key has a bit for each
// space up to the verdict and one for the line's end right after it (one bit per byte), and a
// multiplicative hash of its low 32 bits takes the key of every layout the vector form reads to a
// slot of its own, where the whole key is compared. Where no CR ends the line, the key is the bits
// of its spaces and newline.
//
//   key: bit verdict + 1 line end | bits 0..verdict spaces
struct alignas(32) Layout {
  std::uint64_t key = 0;  // 0: no layout (every key has its end bit)
  Shuffle shuffle{};      // in the slot, so that one register addresses both
};

constexpr std::uint64_t layout_key(std::uint64_t spaces, unsigned verdict) {
  return spaces | std::uint64_t{2} << verdict;
}

constexpr int LAYOUT_SLOT_BITS = 8;
constexpr std::uint32_t LAYOUT_HASH = 0x40AD96DF;  // found by search: no two layouts share a slot

constexpr unsigned layout_slot(std::uint64_t key) {
  return (static_cast<std::uint32_t>(key) * LAYOUT_HASH) >> (32 - LAYOUT_SLOT_BITS);
}

// The slots of every layout of at most 15 bytes before the newline (without a CR), with a
// contestant and a problem of at most MAX_SHORT digits and a time of at most MAX_TIME.
struct LayoutTable {
  std::array<Layout, std::size_t{1} << LAYOUT_SLOT_BITS> slots{};
  bool distinct = true;  // false when two layouts would share a slot
};
constexpr LayoutTable LAYOUTS = [] {
  LayoutTable table;
  for (unsigned c = 1; c <= MAX_SHORT; ++c) {
    for (unsigned p = 1; p <= MAX_SHORT; ++p) {
      for (unsigned t = 1; t <= MAX_TIME; ++t) {
        const unsigned space1 = c, space2 = space1 + 1 + p, space3 = space2 + 1 + t;
        const unsigned verdict = space3 + 1;
        if (verdict + 1 > 15) continue;
        const std::uint64_t key = layout_key(1U << space1 | 1U << space2 | 1U << space3, verdict);
        Layout& slot = table.slots[layout_slot(key)];
        table.distinct &= slot.key == 0;
        slot = {.key = key, .shuffle = SHUFFLES[shuffle_index(c, p, t)]};
      }
    }
  }
  return table;
}();
static_assert(LAYOUTS.distinct, "every layout has a slot of its own");

// One bit per byte of the 64 bytes at a window's start, for newlines, spaces and digits.
struct WindowMasks {
  std::uint64_t newlines, spaces, digits;
};

// Bit i of the result is set where byte i of `bytes` equals `ch`.
AVX2_TARGET std::uint32_t bytes_equal(__m256i bytes, char ch) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(ch))));
}

// Bit i of the result is set where byte i of `bytes` is a decimal digit: its distance from '0',
// taken unsigned, is at most 9.
AVX2_TARGET std::uint32_t digit_bytes(__m256i bytes) {
  const __m256i above_zero = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  const __m256i at_most_nine = _mm256_min_epu8(above_zero, _mm256_set1_epi8(9));
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(above_zero, at_most_nine)));
}

// Bit i of the result is set where byte i of `bytes` is '!' to '~': above ' ', taken signed.
AVX2_TARGET std::uint32_t graphic_bytes(__m256i bytes) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(' '))));
}

// The bits joined: `first` for bytes 0..31, `second` for bytes 32..63.
std::uint64_t join(std::uint32_t first, std::uint32_t second) {
  return std::uint64_t{first} | std::uint64_t{second} << 32;
}

// The masks of the 64 bytes at `window`.
AVX2_TARGET WindowMasks classify(const char* window) {
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32));
  return {.newlines = join(bytes_equal(low, '\n'), bytes_equal(high, '\n')),
          .spaces = join(bytes_equal(low, ' '), bytes_equal(high, ' ')),
          .digits = join(digit_bytes(low), digit_bytes(high))};
}

// Whether the lines of the window at `window` that end at `newlines` (a line starting at byte 0)
// are made of digits and spaces but for the byte right before each newline, which is a digit, a
// space or a graphic character ('!' to '~'). Then no line has a CR before its newline, white
// space other than ' ' where its verdict stands, or a byte other than a digit or a space before
// that: the checks that parse_in_window then leaves out.
AVX2_TARGET bool lines_are_clean(const char* window, const WindowMasks& masks,
                                 std::uint64_t newlines) {
  const std::uint64_t graphic =
      join(graphic_bytes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(window))),
           graphic_bytes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32))));
  const auto up_to_last_newline =
      static_cast<unsigned>(64 - std::countl_zero(newlines));  // 0 without a newline
  const std::uint64_t allowed = masks.digits | masks.spaces | newlines | (graphic & newlines >> 1);
  return _bzhi_u64(~allowed, up_to_last_newline) == 0;
}

// indexes_tables for the contestant and problem in lanes 0 and 1 of `numbers`, in one compare of
// both: each less one, taken unsigned, is at most its limit less one.
AVX2_TARGET bool indexes_tables_vector(__m128i numbers) {
  const __m128i less_one = _mm_sub_epi32(numbers, _mm_set1_epi32(1));
  const __m128i limits = _mm_setr_epi32(MAX_CONTESTANTS - 1, MAX_PROBLEMS - 1, -1, -1);
  const __m128i within = _mm_cmpeq_epi32(_mm_min_epu32(less_one, limits), less_one);
  return _mm_movemask_ps(_mm_castsi128_ps(within)) == 0xF;  // lanes 2 and 3 always within
}

// The line at byte `start` of the window, whose newline is at byte `newline`, as the 16 bytes of
// its Submission (the entry picture at the top) and, for recording, as its fields but the time,
// which come out of the vector before it, with whether they index the tables; false when it is
// not a line the vector form takes. CLEAN: the window's lines_are_clean, so that the checks it
// stands for are left out.
template <bool CLEAN>
AVX2_TARGET bool parse_in_window(const char* window, const WindowMasks& masks, unsigned start,
                                 unsigned newline, __m128i& entry, Submission& recorded,
                                 bool& in_tables) {
  const char* const at = window + start;
  const unsigned length = newline - start;  // the line's bytes, without its newline

  std::uint64_t key;
  const char* checked_verdict = nullptr;  // where the checks found the verdict
  if constexpr (CLEAN) {
    // The key as the masks hold it, up to the newline (bzhi keeps the bits below a place). A
    // space where the verdict stands is a bit that no layout has there; a line of fewer than
    // MIN_TIDY or more than 15 bytes has its end bit where no layout has one, past 32 too.
    key = _bzhi_u64((masks.spaces | masks.newlines) >> start, length + 1);
  } else {
    if (length < MIN_TIDY || length > 15) return false;
    // The verdict stands right before the line's end, "\n" or "\r\n", and is no white space: a
    // space there is a bit of the key below, which no layout has; the others are '\t' to '\r'.
    checked_verdict = at + length - 1;
    checked_verdict -= static_cast<std::ptrdiff_t>(*checked_verdict == '\r');
    static_assert('\t' < '\r' && '\r' < ' ', "white space is ' ' and '\\t' to '\\r'");
    if (static_cast<unsigned char>(*checked_verdict - '\t') <= '\r' - '\t') return false;
    // Up to the verdict: three spaces in a layout the vector form reads, and only digits and
    // spaces before them.
    const auto verdict = static_cast<unsigned>(checked_verdict - at);
    if (_bzhi_u64(~((masks.spaces | masks.digits) >> start), verdict) != 0) return false;
    key = layout_key(_bzhi_u64(masks.spaces >> start, verdict + 1), verdict);
  }
  const Layout& layout = LAYOUTS.slots[layout_slot(key)];
  if (layout.key != key) return false;
  // In a clean window the verdict is right before the newline (an address that folds the offset
  // in); a line with a layout is long enough to have one.
  const char* const verdict_at = CLEAN ? at + length - 1 : checked_verdict;

  // Digits into lanes, then pairs (10a + b), then fours (100ab + cd).
  const __m128i values =
      _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), _mm_set1_epi8('0'));
  const __m128i lanes = _mm_shuffle_epi8(
      values, _mm_loadu_si128(reinterpret_cast<const __m128i*>(layout.shuffle.data())));
  const __m128i pairs = _mm_maddubs_epi16(lanes, _mm_set1_epi16(0x010A));   // bytes 10, 1
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));  // words 100, 1
  recorded = {.contestant = _mm_cvtsi128_si32(fours),
              .problem = _mm_extract_epi32(fours, 1),
              .time = 0,
              .verdict = *verdict_at};
  in_tables = indexes_tables_vector(fours);
  assert(in_tables == indexes_tables(recorded));
  // The time, 10^4 * (lane 2) + (lane 3), and the other fields in their places: the four numbers
  // are below 10^4, so they fit the 16 bits that pmaddwd multiplies.
  const __m128i spread = _mm_shuffle_epi8(
      fours, _mm_setr_epi8(0, 1, -1, -1, 4, 5, -1, -1, 8, 9, 12, 13, -1, -1, -1, -1));
  const __m128i fields = _mm_madd_epi16(spread, _mm_setr_epi16(1, 0, 1, 0, 10000, 1, 0, 0));
  entry = _mm_insert_epi8(fields, *verdict_at, 12);
  return true;
}

// The most lines a window holds that the vector form takes: each has at least MIN_TIDY bytes
// and its newline, and they follow one another from the window's start.
constexpr int MAX_WINDOW_LINES = 64 / (MIN_TIDY + 1);

// Parses and records the lines of the window that end at `newlines`, the first at byte `start`,
// which is left where the next line starts; false when it stopped at a line it does not take.
// CLEAN: the window's lines_are_clean. ROOM: the case has room for MAX_WINDOW_LINES more
// entries, so that recording need not check for a full case line by line.
template <bool CLEAN, bool ROOM>
AVX2_TARGET bool read_window_lines(const char* window, const WindowMasks& masks,
                                   std::uint64_t newlines, unsigned& start, CaseTables& tables,
                                   std::int32_t& count) {
  for (; newlines != 0; newlines &= newlines - 1) {
    const auto newline = static_cast<unsigned>(std::countr_zero(newlines));
    __m128i entry;
    Submission fields;
    bool in_tables;
    if (!parse_in_window<CLEAN>(window, masks, start, newline, entry, fields, in_tables)) {
      return false;
    }
    if (in_tables) {
      Submission* const slot = ROOM ? record_submission_in_room(tables, count, fields)
                                    : record_submission_place(tables, count, fields);
      if (ROOM || slot != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(slot), entry);
    }
    start = newline + 1;
  }
  return true;
}

// read_window_lines in the form for this window and case.
AVX2_TARGET bool read_window_lines_as_fits(const char* window, const WindowMasks& masks,
                                           std::uint64_t newlines, unsigned& start,
                                           CaseTables& tables, std::int32_t& count) {
  const bool room = count <= MAX_SUBMISSIONS - MAX_WINDOW_LINES;
  if (lines_are_clean(window, masks, newlines)) {
    return room ? read_window_lines<true, true>(window, masks, newlines, start, tables, count)
                : read_window_lines<true, false>(window, masks, newlines, start, tables, count);
  }
  return room ? read_window_lines<false, true>(window, masks, newlines, start, tables, count)
              : read_window_lines<false, false>(window, masks, newlines, start, tables, count);
}

// The block taken 64 bytes at a time: every line that ends in the window is parsed from the
// window's masks, so that finding where the next line starts waits for no load. The windows'
// loop makes no call, which would take its registers; a line that it does not take goes to the
// portable parse outside it.
AVX2_TARGET std::size_t read_windows(std::string_view block, CaseTables& tables) {
  const char* at = block.data();
  const char* const end = at + block.size();
  std::int32_t count = tables.submission_count;
  while (true) {
    while (at != end) {
      const WindowMasks masks = classify(at);
      std::uint64_t newlines = masks.newlines;
      // The newline after the block is not input: a line that ends there is not whole in it.
      const auto left = static_cast<std::size_t>(end - at);
      if (left < 64) newlines &= (std::uint64_t{1} << left) - 1;
      unsigned start = 0;  // where the next line starts in the window
      const bool stopped = !read_window_lines_as_fits(at, masks, newlines, start, tables, count);
      at += start;
      if (stopped || start == 0) break;  // start == 0: a line longer than the window
    }
    // A line that the windows do not take: the portable parse takes it if it is tidy. The
    // blank line that ends a case is told at once.
    if (at == end || !is_digit(*at)) break;
    Submission entry;
    const char* const newline = parse_tidy_line({at, end}, entry);
    if (newline == nullptr || newline == end) break;  // not tidy, or not whole in the block
    if (indexes_tables(entry)) record_submission(tables, count, entry);
    at = newline + 1;
  }
  tables.submission_count = count;
  return static_cast<std::size_t>(at - block.data());
}

}  // namespace

const char* parse_tidy_line_avx2(std::string_view block, Submission& entry) {
  assert(AVX2_KERNELS.runs_here());
  const char* const window = block.data();  // INPUT_READ_AHEAD bytes readable: a whole window
  const WindowMasks masks = classify(window);
  if (masks.newlines == 0) return nullptr;
  const auto newline = static_cast<unsigned>(std::countr_zero(masks.newlines));
  __m128i bytes;
  Submission fields;
  bool in_tables;
  // As read_vector parses it: without the checks that the window shows it needs not.
  const std::uint64_t line_end = std::uint64_t{1} << newline;
  if (!(lines_are_clean(window, masks, line_end)
            ? parse_in_window<true>(window, masks, 0, newline, bytes, fields, in_tables)
            : parse_in_window<false>(window, masks, 0, newline, bytes, fields, in_tables))) {
    return nullptr;
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&entry), bytes);
  return window + newline;
}

std::size_t read_tidy_lines_avx2(std::string_view block, CaseTables& tables) {
  assert(AVX2_KERNELS.runs_here());
  return read_windows(block, tables);
}
