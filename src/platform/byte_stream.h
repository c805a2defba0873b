#pragma once

#include <chrono>
#include <cstddef>

namespace ordax {

// Where the receiver's bytes come from and commands go to: a serial port, or a
// network connection to a daemon that holds the receiver. Reads and writes are
// bounded by a time-out so that a worker thread never blocks for long; a source
// that has gone (device unplugged, peer closed) reports Error.
class ByteStream {
 public:
  enum class ReadStatus { Data, Timeout, Error };

  virtual ~ByteStream() = default;

  // Waits up to `timeout` for input and reads what is there, at most `capacity`
  // bytes, into `buffer`; `got` is the number read.
  virtual ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got,
                          std::chrono::milliseconds timeout) = 0;
  // Writes the block within `timeout` in all; returns the number of bytes written.
  virtual std::size_t Write(const char* data, std::size_t length,
                            std::chrono::milliseconds timeout) = 0;
};

}  // namespace ordax
