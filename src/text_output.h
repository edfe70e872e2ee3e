// Buffered writing of the standings: bytes and decimal numbers gathered into large writes.
#pragma once

#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "byte_stream.h"

inline constexpr std::size_t OUTPUT_BLOCK_SIZE = std::size_t{64} * 1024;

class TextOutput {
 public:
  explicit TextOutput(ByteSink& sink) : sink_(sink) {}
  TextOutput(const TextOutput&) = delete;
  TextOutput& operator=(const TextOutput&) = delete;

  // Appends one byte.
  void put_char(char ch) {
    make_room(1);
    block_[used_++] = ch;
  }

  // The start of lines, made ready once: the text of two small numbers, each with a space after
  // it, for Lines::put_line(head, last).
  struct LineHead {
    std::array<char, 7> text{};
    std::uint8_t size = 0;
  };

  // The head "first second " of a line, for first below SMALL_NUMBERS and second below 100.
  static constexpr LineHead line_head(std::uint32_t first, std::uint32_t second) {
    assert(first < SMALL_NUMBERS && second < 100);
    LineHead head;
    for (const std::uint32_t n : {first, second}) {
      const auto& digits = SMALL_TEXT[n];
      for (int i = 0; i < digits[3]; ++i) head.text[head.size++] = digits[i];
      head.text[head.size++] = ' ';
    }
    return head;
  }

  // Appends up to `lines` lines of three numbers, making room for them all at once, so that each
  // line is written with no check of room (a case's standings, BM_PrintStandings); what is put
  // is in the block once this is gone, and nothing else may be put while it lives.
  class Lines {
   public:
    Lines(TextOutput& output, int lines) : output_(output), left_(lines) {
      assert(lines >= 0 && static_cast<std::size_t>(lines) <= OUTPUT_BLOCK_SIZE / MAX_LINE);
      output.make_room(static_cast<std::size_t>(lines) * MAX_LINE);
      at_ = output.block_.data() + output.used_;
      output.lines_open_ = true;
    }
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    ~Lines() {
      output_.used_ = static_cast<std::size_t>(at_ - output_.block_.data());
      output_.lines_open_ = false;
    }

    // Appends the line "head last\n", `last` in decimal: one copy of the head's eight bytes, the
    // size among them, which the last number then writes over.
    void put_line(const LineHead& head, std::int64_t last) {
      assert(left_-- > 0 && "no more lines than room was made for");
      static_assert(sizeof(LineHead) == 8 && sizeof(LineHead) <= MAX_LINE,
                    "a head is one word, and fits a line's room");
      std::memcpy(at_, &head, sizeof head);
      at_ = put_number(at_ + head.size, last);
      *at_++ = '\n';
    }

   private:
    friend struct TextOutputTesting;
    TextOutput& output_;
    char* at_;
    [[maybe_unused]] int left_;
  };

  // Appends `count` copies of `ch`; stops early once a write has failed.
  void put_repeated(char ch, std::uint64_t count);

  // Hands everything appended so far to the sink; false if any write has failed.
  bool flush();

  // The errno of the write that failed, or 0. After a failure, further output is dropped.
  int error() const { return error_; }

 private:
  static constexpr std::size_t MAX_INT_DIGITS = 20;                // "-9223372036854775808"
  static constexpr std::size_t MAX_LINE = 3 * MAX_INT_DIGITS + 3;  // a line of three numbers
  static_assert(MAX_LINE <= OUTPUT_BLOCK_SIZE, "a line fits an empty block");

  // Numbers below SMALL_NUMBERS, as their digits in the first bytes of a word and their length
  // in its last byte.
  static constexpr std::uint32_t SMALL_NUMBERS = 1000;
  static constexpr auto SMALL_TEXT = [] {
    std::array<std::array<char, 4>, SMALL_NUMBERS> text{};
    for (std::uint32_t n = 0; n < SMALL_NUMBERS; ++n) {
      const int length = n < 10 ? 1 : n < 100 ? 2 : 3;
      for (std::uint32_t i = 0, rest = n; i < static_cast<std::uint32_t>(length); ++i, rest /= 10) {
        text[n][static_cast<std::size_t>(length) - 1 - i] = static_cast<char>('0' + rest % 10);
      }
      text[n][3] = static_cast<char>(length);
    }
    return text;
  }();

  // Writes `value` in decimal at `at`, and returns its end; a small number from SMALL_TEXT,
  // whose four bytes may run past the digits (never past MAX_INT_DIGITS), and any other with
  // std::to_chars.
  //
  // Hot: std::to_chars alone branches on a number's length, which follows no pattern in the
  // standings, and nearly every number there is below SMALL_NUMBERS. The table is built digit by
  // digit and checked against std::to_string, either side of every length, by
  // TextOutput.WritesLinesOfThreeNumbersAcrossBlocks. Bench: stages_bench BM_PrintStandings.
  static char* put_number(char* at, std::int64_t value) {
    if (static_cast<std::uint64_t>(value) < SMALL_NUMBERS) {
      const auto& text = SMALL_TEXT[static_cast<std::size_t>(value)];
      std::memcpy(at, text.data(), text.size());
      return at + text[3];
    }
    return std::to_chars(at, at + MAX_INT_DIGITS, value).ptr;
  }

  // Makes sure `n` (at most OUTPUT_BLOCK_SIZE) more bytes fit in the block.
  void make_room(std::size_t n) {
    assert(!lines_open_ && "nothing is put while a Lines lives");
    if (block_.size() - used_ < n) flush();
  }

  friend struct TextOutputTesting;  // text_output_testing.h: the tests' own ways of putting text

  ByteSink& sink_;
  std::size_t used_ = 0;
  int error_ = 0;
  bool lines_open_ = false;  // while a Lines lives, which keeps its own end of what is put
  std::array<char, OUTPUT_BLOCK_SIZE> block_;  // left uninitialised: only bytes put are used
};
