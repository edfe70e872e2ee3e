// Buffered reading of the log: bytes, lines and the rest of a line, one block read at a time.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_stream.h"

inline constexpr std::size_t INPUT_BLOCK_SIZE = std::size_t{64} * 1024;
// How many bytes at the start of a line are significant; the rest of a longer line is dropped.
inline constexpr std::size_t LINE_LIMIT = 4096;
static_assert(LINE_LIMIT >= 1 && LINE_LIMIT < INPUT_BLOCK_SIZE, "a line's start fits a block");
// How many bytes may be loaded from any position of TextInput::buffered(): its bytes, the
// newline after them, and zero bytes after that, so that a parser may load a vector or a word
// at a time without checking for the block's end.
inline constexpr std::size_t INPUT_READ_AHEAD = 64;

// A line's bytes with a NUL byte right after them in memory, as a C string has, so that a scan
// may stop at that NUL without checking the length. Only what guarantees the NUL makes one: a
// std::string, or TextInput::read_line.
class TerminatedLine {
 public:
  TerminatedLine() = default;
  TerminatedLine(const std::string& text) : view_(text) {}  // NOLINT(google-explicit-constructor)

  std::string_view view() const { return view_; }

 private:
  friend class TextInput;
  explicit TerminatedLine(std::string_view nul_follows) : view_(nul_follows) {
    assert(nul_follows.data()[nul_follows.size()] == '\0');
  }

  // Empty, with the NUL of an empty C string after it (a default view has no bytes at all).
  std::string_view view_ = "";  // NOLINT(readability-redundant-string-init)
};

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
  // its first LINE_LIMIT bytes. The end of the input ends a last line that has no newline.
  // Returns false only when no byte is left. The line lasts until the next call.
  bool read_line(TerminatedLine& line) {
    // Most lines lie wholly inside the block and are returned in place.
    if (next_ != end_) {
      if (auto* newline = static_cast<char*>(std::memchr(next_, '\n', remaining()))) {
        line = significant_part(next_, static_cast<std::size_t>(newline - next_), true);
        next_ = newline + 1;
        return true;
      }
    }
    return read_spanning_line(line);
  }

  // The unread bytes of the block at hand, possibly none. A newline that is not input follows
  // them in memory, so that a scan for the end of a line stops at the block's end unchecked,
  // and INPUT_READ_AHEAD bytes may be loaded from any of them.
  std::string_view buffered() const { return {next_, remaining()}; }

  // Consumes the first `count` bytes of buffered().
  void consume(std::size_t count) { next_ += count; }

  // Consumes the rest of the current line, up to and including its newline.
  void skip_line();

  // The errno of the read that failed, or 0. A failed read ends the input.
  int error() const { return error_; }

 private:
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - next_); }

  // Reads the next block; false at the end of the input or on a failed read.
  bool refill();

  // read_line for a line that does not end inside the block, or when the block is used up.
  bool read_spanning_line(TerminatedLine& line);

  // The significant part of the `length` bytes at `start`, with a NUL written after it: a CR
  // just before the newline belongs to the line ending, and at most LINE_LIMIT bytes count.
  // The byte after the significant part is the newline, the CR or a byte past the limit, all
  // consumed, or the spare byte of carry_; never the newline after the block.
  static TerminatedLine significant_part(char* start, std::size_t length, bool ends_with_newline) {
    if (ends_with_newline && length > 0 && start[length - 1] == '\r') --length;
    if (length > LINE_LIMIT) length = LINE_LIMIT;
    start[length] = '\0';
    return TerminatedLine(std::string_view(start, length));
  }

  ByteSource& source_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  bool ended_ = false;
  int error_ = 0;
  // Both are left uninitialised, since only bytes written are read, and have room after their
  // bytes: carry_ for the NUL after a line, block_ for the newline after the block and the
  // zero bytes that make up INPUT_READ_AHEAD after it.
  std::array<char, LINE_LIMIT + 1> carry_;  // the kept start of a line that spans blocks
  std::array<char, INPUT_BLOCK_SIZE + INPUT_READ_AHEAD> block_;
};
