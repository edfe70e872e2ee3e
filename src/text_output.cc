/*
 * Fills and empties the block of TextOutput: put_repeated copies a byte in runs of up to a block,
 * and flush writes until nothing is left or the sink fails.
 */
#include "text_output.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

void TextOutput::put_repeated(char ch, std::uint64_t count) {
  while (count > 0 && error_ == 0) {
    make_room(1);
    const std::size_t room = block_.size() - used_;
    const std::size_t n = count < room ? static_cast<std::size_t>(count) : room;
    std::memset(block_.data() + used_, ch, n);
    used_ += n;
    count -= n;
  }
}

bool TextOutput::flush() {
  assert(!lines_open_ && "nothing is flushed while a Lines lives");
  std::string_view pending(block_.data(), used_);
  // Reset even when the write fails, so that callers of make_room still find room in the block
  // afterwards.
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
