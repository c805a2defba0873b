#pragma once

#include <chrono>
#include <cstddef>

namespace ordax {

// Where the receiver's bytes come from and commands go to: a serial port, or a
// network connection to a daemon that holds the receiver. Reads and writes are
// bounded by a time-out so that a worker thread never blocks for long; a source
// that has gone (device unplugged, peer closed) reports Error.
//
// A stream that is Interruptible lets another thread end a wait at once
// (Interrupt), so its reader may wait without a time-out (kNoTimeout) and still
// stop when told; one that is not is read with a short time-out and looked at
// between reads.
class ByteStream {
 public:
  enum class ReadStatus { Data, Timeout, Error };

  // A Read that waits until input comes, the source goes or Interrupt is called;
  // only for an Interruptible stream.
  static constexpr std::chrono::milliseconds kNoTimeout{-1};

  virtual ~ByteStream() = default;

  // Waits up to `timeout` for input and reads what is there, at most `capacity`
  // bytes, into `buffer`; `got` is the number read.
  virtual ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got,
                          std::chrono::milliseconds timeout) = 0;
  // Writes the block within `timeout` in all; returns the number of bytes written.
  virtual std::size_t Write(const char* data, std::size_t length,
                            std::chrono::milliseconds timeout) = 0;

  // Whether Interrupt ends a waiting Read; asked while the stream is open.
  virtual bool Interruptible() const { return false; }
  // From any thread while the stream is open: a Read that waits, or else the
  // next one, returns Timeout at once. Nothing for a stream that is not
  // Interruptible.
  virtual void Interrupt() {}
};

}  // namespace ordax
