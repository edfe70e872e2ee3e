#include "text_input.h"

#include <algorithm>

bool TextInput::refill() {
  if (ended_) return false;
  const TransferResult got = source_.read({block_.data(), INPUT_BLOCK_SIZE});
  if (got.error != 0 || got.count == 0) {
    error_ = got.error;
    ended_ = true;
    next_ = end_ = nullptr;
    return false;
  }
  next_ = block_.data();
  end_ = next_ + got.count;
  // The end of the block ends any scan for a line's end, and loads past it read zeros, as
  // buffered() promises.
  *end_ = '\n';
  std::memset(end_ + 1, 0, INPUT_READ_AHEAD - 1);
  return true;
}

bool TextInput::read_spanning_line(TerminatedLine& line) {
  if (next_ == end_ && !refill()) return false;

  // Keep the line's start in carry_ and drop what does not fit, block after block.
  std::size_t length = 0;
  std::size_t kept = 0;
  bool ends_with_newline = false;
  do {
    auto* newline = static_cast<char*>(std::memchr(next_, '\n', remaining()));
    char* const stop = newline != nullptr ? newline : end_;
    const auto piece = static_cast<std::size_t>(stop - next_);
    const std::size_t copied = std::min(piece, LINE_LIMIT + 1 - kept);
    std::memcpy(carry_.data() + kept, next_, copied);
    kept += copied;
    length += piece;
    if (newline != nullptr) {
      ends_with_newline = true;
      next_ = newline + 1;
      break;
    }
    next_ = end_;
  } while (refill());
  // carry_ holds the first min(length, LINE_LIMIT + 1) bytes: enough to see a CR at the end
  // of a line one byte over the limit, which then fits.
  line =
      significant_part(carry_.data(), std::min(length, kept), ends_with_newline && kept == length);
  return true;
}

void TextInput::skip_line() {
  while (next_ != end_ || refill()) {
    if (auto* newline = static_cast<char*>(std::memchr(next_, '\n', remaining()))) {
      next_ = newline + 1;
      return;
    }
    next_ = end_;
  }
}
