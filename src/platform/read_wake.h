#pragma once

#include <chrono>

#include "platform/byte_stream.h"

namespace ordax {

// The other end of a descriptor's reader: an eventfd that another thread sets so
// that a poll() waiting on the descriptor returns at once. A signal given while
// no one waits stays set until the next wait takes it, so it is never lost.
//
// Open and Close happen while no other thread uses it; Signal may be called from
// any thread while it is open, and does nothing while closed.
class ReadWake {
 public:
  enum class Result { Ready, Woken, Timeout, Failed };

  ReadWake() = default;
  ReadWake(const ReadWake&) = delete;
  ReadWake& operator=(const ReadWake&) = delete;
  ~ReadWake() { Close(); }

  // False when the eventfd cannot be made; then waits are bounded only by time.
  bool Open();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  void Signal() const;

  // Waits until `fd` has input or a hang-up, the wake is signalled, or `timeout`
  // has passed; a negative `timeout` waits without limit. A signal is taken
  // before input: a reader that is to stop reads no more. `events` gets
  // poll()'s revents of `fd` when it is Ready.
  Result WaitReadable(int fd, std::chrono::milliseconds timeout, short& events) const;
  // The same as a ByteStream's read sees it: true when `fd` is Ready; otherwise
  // `status` is what the read returns, Timeout when woken or timed out, Error
  // when the wait failed.
  bool WaitToRead(int fd, std::chrono::milliseconds timeout, short& events,
                  ByteStream::ReadStatus& status) const;

 private:
  int fd_ = -1;
};

}  // namespace ordax
