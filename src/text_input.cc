#include "text_input.h"

#include <algorithm>
#include <cstring>

namespace {

// The first byte equal to '\n' in [from, to), or nullptr.
const char* find_newline(const char* from, const char* to) {
  return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
}

// How many of a line's `length` raw bytes are significant: a carriage return just before the
// newline belongs to the line ending, and no more than LINE_LIMIT bytes count.
std::size_t significant_length(std::size_t length, bool ends_with_newline, char last_byte) {
  if (ends_with_newline && length > 0 && last_byte == '\r') --length;
  return std::min(length, LINE_LIMIT);
}

}  // namespace

bool TextInput::refill() {
  if (ended_) return false;
  const TransferResult got = source_.read(block_);
  if (got.error != 0 || got.count == 0) {
    error_ = got.error;
    ended_ = true;
    next_ = end_ = nullptr;
    return false;
  }
  next_ = block_.data();
  end_ = next_ + got.count;
  return true;
}

bool TextInput::read_line(std::string_view& line) {
  if (next_ == end_ && !refill()) return false;

  // Most lines lie wholly inside the block and are returned in place.
  if (const char* newline = find_newline(next_, end_)) {
    const auto length = static_cast<std::size_t>(newline - next_);
    line = {next_, significant_length(length, true, length > 0 ? newline[-1] : '\0')};
    next_ = newline + 1;
    return true;
  }

  // The line runs past the block: keep its start in carry_ and drop what does not fit.
  std::size_t length = 0;
  std::size_t kept = 0;
  char last_byte = '\0';
  bool ends_with_newline = false;
  do {
    const char* newline = find_newline(next_, end_);
    const char* stop = newline != nullptr ? newline : end_;
    const auto piece = static_cast<std::size_t>(stop - next_);
    const std::size_t copied = std::min(piece, carry_.size() - kept);
    std::memcpy(carry_.data() + kept, next_, copied);
    kept += copied;
    length += piece;
    if (piece > 0) last_byte = stop[-1];
    if (newline != nullptr) {
      ends_with_newline = true;
      next_ = newline + 1;
      break;
    }
    next_ = end_;
  } while (refill());
  line = {carry_.data(), significant_length(length, ends_with_newline, last_byte)};
  return true;
}

void TextInput::skip_line() {
  while (next_ != end_ || refill()) {
    if (const char* newline = find_newline(next_, end_)) {
      next_ = newline + 1;
      return;
    }
    next_ = end_;
  }
}
