/*
 * Moves one block per call through a descriptor or out of memory; a transfer may be short, so the
 * rest takes another call, and failures return as error numbers.
 */
#include "byte_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

TransferResult FdSource::read(std::span<char> into) {
  for (;;) {
    const ssize_t n = ::read(fd_, into.data(), into.size());
    if (n >= 0) return {.count = static_cast<std::size_t>(n), .error = 0};
    // EINTR means no byte was moved, so repeating the call loses nothing.
    if (errno != EINTR) return {.count = 0, .error = errno};
  }
}

TransferResult FdSink::write(std::string_view bytes) {
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) return {.count = static_cast<std::size_t>(n), .error = 0};
    // No progress on a non-empty write: never loop on it.
    if (n == 0) return {.count = 0, .error = EIO};
    if (errno != EINTR) return {.count = 0, .error = errno};
  }
}

TransferResult MemorySource::read(std::span<char> into) {
  const std::size_t n = std::min(into.size(), rest_.size());
  // An empty span or view may hold a null pointer, which memcpy must not get even for zero bytes.
  if (n == 0) return {.count = 0, .error = 0};
  std::memcpy(into.data(), rest_.data(), n);
  rest_.remove_prefix(n);
  return {.count = n, .error = 0};
}
