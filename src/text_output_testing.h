// For tests only: ways of putting text into a TextOutput that the program never uses, so that
// its buffering and its writing of numbers can be tested on any text.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text_output.h"

struct TextOutputTesting {
  // Appends the bytes of `text`.
  static void put(TextOutput& output, std::string_view text) {
    while (!text.empty()) {
      output.make_room(1);
      const std::size_t n = std::min(text.size(), output.block_.size() - output.used_);
      std::memcpy(output.block_.data() + output.used_, text.data(), n);
      output.used_ += n;
      text.remove_prefix(n);
    }
  }

  // Appends `value` in decimal, with a leading '-' when negative.
  static void put_int(TextOutput& output, std::int64_t value) {
    output.make_room(TextOutput::MAX_INT_DIGITS);
    char* const at = output.block_.data() + output.used_;
    output.used_ += static_cast<std::size_t>(TextOutput::put_number(at, value) - at);
  }

  // Appends the three numbers in decimal, one space apart, and a newline.
  static void put_line(TextOutput& output, std::int64_t first, std::int64_t second,
                       std::int64_t third) {
    output.make_room(TextOutput::MAX_LINE);
    char* const at = output.block_.data() + output.used_;
    output.used_ += static_cast<std::size_t>(write_line(at, first, second, third) - at);
  }

  // As put_line, into the room that `lines` made.
  static void put_line(TextOutput::Lines& lines, std::int64_t first, std::int64_t second,
                       std::int64_t third) {
    assert(lines.left_-- > 0 && "no more lines than room was made for");
    lines.at_ = write_line(lines.at_, first, second, third);
  }

 private:
  static char* write_line(char* at, std::int64_t first, std::int64_t second, std::int64_t third) {
    at = TextOutput::put_number(at, first);
    *at++ = ' ';
    at = TextOutput::put_number(at, second);
    *at++ = ' ';
    at = TextOutput::put_number(at, third);
    *at++ = '\n';
    return at;
  }
};
