// Buffered writing of the standings: bytes and decimal numbers gathered into large writes.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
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

  // Appends `value` in decimal, with a leading '-' when negative.
  void put_int(std::int64_t value) {
    make_room(MAX_INT_DIGITS);
    char* at = block_.data() + used_;
    used_ =
        static_cast<std::size_t>(std::to_chars(at, at + MAX_INT_DIGITS, value).ptr - block_.data());
  }

  // Appends the three numbers in decimal, one space apart, and a newline.
  void put_line(std::int64_t first, std::int64_t second, std::int64_t third) {
    make_room(MAX_LINE);
    char* at = block_.data() + used_;
    at = std::to_chars(at, at + MAX_INT_DIGITS, first).ptr;
    *at++ = ' ';
    at = std::to_chars(at, at + MAX_INT_DIGITS, second).ptr;
    *at++ = ' ';
    at = std::to_chars(at, at + MAX_INT_DIGITS, third).ptr;
    *at++ = '\n';
    used_ = static_cast<std::size_t>(at - block_.data());
  }

  // Appends the bytes of `text`.
  void put(std::string_view text);

  // Appends `count` copies of `ch`; stops early once a write has failed.
  void put_repeated(char ch, std::uint64_t count);

  // Hands everything appended so far to the sink; false if any write has failed.
  bool flush();

  // The errno of the write that failed, or 0. After a failure, further output is dropped.
  int error() const { return error_; }

 private:
  static constexpr std::size_t MAX_INT_DIGITS = 20;                // "-9223372036854775808"
  static constexpr std::size_t MAX_LINE = 3 * MAX_INT_DIGITS + 3;  // put_line's most
  static_assert(MAX_LINE <= OUTPUT_BLOCK_SIZE, "a line fits an empty block");

  // Makes sure `n` (at most OUTPUT_BLOCK_SIZE) more bytes fit in the block.
  void make_room(std::size_t n) {
    if (block_.size() - used_ < n) flush();
  }

  ByteSink& sink_;
  std::size_t used_ = 0;
  int error_ = 0;
  std::array<char, OUTPUT_BLOCK_SIZE> block_;  // left uninitialised: only bytes put are used
};
