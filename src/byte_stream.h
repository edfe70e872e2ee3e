// Where the filter's bytes come from and go to: file descriptors for the program, memory for
// callers that run it in-process (the tests' own sinks are in tests/stream_doubles.h). Each call
// moves a whole block, never a single byte.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// The outcome of one block transfer: bytes moved, or a system error number (errno) when error != 0.
struct TransferResult {
  std::size_t count = 0;
  int error = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Fills the front of `into` with the next bytes; a count of 0 without error is the end.
  virtual TransferResult read(std::span<char> into) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes some leading part of `bytes` (at least one byte unless it fails).
  virtual TransferResult write(std::string_view bytes) = 0;
};

// Reads a file descriptor, retrying calls that a signal interrupted.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  TransferResult read(std::span<char> into) override;

 private:
  int fd_;
};

// Writes a file descriptor, retrying calls that a signal interrupted.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  TransferResult write(std::string_view bytes) override;

 private:
  int fd_;
};

// Serves a byte string held by the caller, which must outlive the source.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : rest_(bytes) {}
  TransferResult read(std::span<char> into) override;

 private:
  std::string_view rest_;
};
