// Buffered reading of the log: bytes, lines and the rest of a line, one block read at a time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "byte_stream.h"

inline constexpr std::size_t INPUT_BLOCK_SIZE = 64 * 1024;
// How many bytes at the start of a line are significant; the rest of a longer line is dropped.
inline constexpr std::size_t LINE_LIMIT = 4096;

class TextInput {
 public:
  explicit TextInput(ByteSource& source) : source_(source) {}
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // Consumes and returns the next byte (0..255), or -1 at the end of the input.
  int get_char() {
    if (next_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*next_++);
  }

  // Returns the next byte without consuming it, or -1 at the end of the input.
  int peek_char() {
    if (next_ == end_ && !refill()) return -1;
    return static_cast<unsigned char>(*next_);
  }

  // Consumes the next line and sets `line` to it without its ending ("\n", or "\r\n"), cut to
  // its first LINE_LIMIT bytes; the view lasts until the next call. The end of the input ends a
  // last line that has no newline. Returns false only when no byte is left.
  bool read_line(std::string_view& line);

  // Consumes the rest of the current line, up to and including its newline.
  void skip_line();

  // The errno of the read that failed, or 0. A failed read ends the input.
  int error() const { return error_; }

 private:
  // Reads the next block; false at the end of the input or on a failed read.
  bool refill();

  ByteSource& source_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = false;
  int error_ = 0;
  std::array<char, LINE_LIMIT> carry_{};  // the kept start of a line that spans blocks
  std::array<char, INPUT_BLOCK_SIZE> block_{};
};
