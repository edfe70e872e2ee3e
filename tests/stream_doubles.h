// Byte sources and sinks for tests: small pieces, failures at a chosen point, and a string.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_stream.h"

// Moves up to `most` bytes from the front of `rest` into `into`, and says how many.
inline std::size_t serve_front(std::string_view& rest, std::span<char> into, std::size_t most) {
  const std::size_t n = std::min({into.size(), most, rest.size()});
  std::memcpy(into.data(), rest.data(), n);
  rest.remove_prefix(n);
  return n;
}

// Serves `bytes` at most `piece` bytes per read, then fails with `error` if that is not 0.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string_view bytes, std::size_t piece, int error = 0)
      : rest_(bytes), piece_(piece), error_(error) {}

  TransferResult read(std::span<char> into) override {
    if (rest_.empty()) return {.count = 0, .error = error_};
    return {.count = serve_front(rest_, into, piece_), .error = 0};
  }

 private:
  std::string_view rest_;
  std::size_t piece_;
  int error_;
};

// Serves `bytes` in short reads of 1 to `longest` bytes, their lengths drawn from `seed`, so that
// the reader's blocks end at places that vary with the seed.
class ShortReadSource final : public ByteSource {
 public:
  ShortReadSource(std::string_view bytes, std::uint64_t seed, std::size_t longest)
      : rest_(bytes), state_(seed | 1), longest_(longest) {}

  TransferResult read(std::span<char> into) override {
    if (rest_.empty()) return {.count = 0, .error = 0};
    // xorshift64: a fixed sequence for a seed, on any machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return {.count = serve_front(rest_, into, 1 + static_cast<std::size_t>(state_ % longest_)),
            .error = 0};
  }

 private:
  std::string_view rest_;
  std::uint64_t state_;
  std::size_t longest_;
};

// Takes at most `piece` bytes per write and fails with `error` once `capacity` bytes are taken.
class PieceSink final : public ByteSink {
 public:
  PieceSink(std::size_t piece, std::size_t capacity = std::string::npos, int error = ENOSPC)
      : piece_(piece), capacity_(capacity), error_(error) {}

  TransferResult write(std::string_view bytes) override {
    ++writes_;
    const std::size_t room = capacity_ - std::min(capacity_, text_.size());
    if (room == 0) return {.count = 0, .error = error_};
    const std::size_t n = std::min({bytes.size(), piece_, room});
    text_.append(bytes.substr(0, n));
    return {.count = n, .error = 0};
  }

  const std::string& text() const { return text_; }
  int writes() const { return writes_; }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t capacity_;
  int error_;
  int writes_ = 0;
};

// Collects everything written into a string.
class StringSink final : public ByteSink {
 public:
  TransferResult write(std::string_view bytes) override {
    text_.append(bytes);
    return {.count = bytes.size(), .error = 0};
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};
