#include "text_output.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

void TextOutput::put(std::string_view text) {
  while (!text.empty()) {
    make_room(1);
    const std::size_t n = std::min(text.size(), block_.size() - used_);
    std::memcpy(block_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

void TextOutput::put_repeated(char ch, std::uint64_t count) {
  while (count > 0 && error_ == 0) {
    make_room(1);
    const std::size_t n = std::min<std::uint64_t>(count, block_.size() - used_);
    std::memset(block_.data() + used_, ch, n);
    used_ += n;
    count -= n;
  }
}

bool TextOutput::flush() {
  assert(!lines_open_ && "nothing is flushed while a Lines lives");
  std::string_view pending(block_.data(), used_);
  used_ = 0;
  while (error_ == 0 && !pending.empty()) {
    const TransferResult wrote = sink_.write(pending);
    if (wrote.error != 0 || wrote.count == 0) {
      error_ = wrote.error != 0 ? wrote.error : EIO;  // a sink that takes nothing has failed
    } else {
      pending.remove_prefix(std::min(wrote.count, pending.size()));
    }
  }
  return error_ == 0;
}
