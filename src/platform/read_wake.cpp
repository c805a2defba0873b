/*
 * Lets one thread cut short another's poll() through an eventfd counter. Signal raises the
 * counter, WaitReadable polls it next to the reader's descriptor and clears it, and WaitToRead
 * turns the outcome into a stream's read status.
 */
#include "platform/read_wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace ordax {

bool ReadWake::Open() {
  // A second Open keeps the eventfd there is. It is non-blocking so that neither Signal's write
  // nor the clearing read can hold up its thread.
  if (fd_ < 0) fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd_ >= 0;
}

void ReadWake::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ReadWake::Signal() const {
  if (fd_ < 0) return;
  const std::uint64_t one = 1;
  // Only EAGAIN can fail here (the counter is full), and then it is set anyway.
  while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

ReadWake::Result ReadWake::WaitReadable(int fd, std::chrono::milliseconds timeout,
                                        short& events) const {
  events = 0;
  constexpr auto kMaxMs = std::numeric_limits<int>::max();
  // poll() takes an int, so a longer timeout is cut to the largest one, about 24 days, instead of
  // wrapping round.
  const int ms = timeout.count() < 0        ? -1
                 : timeout.count() > kMaxMs ? kMaxMs
                                            : static_cast<int>(timeout.count());
  pollfd p[2] = {{fd, POLLIN, 0}, {fd_, POLLIN, 0}};
  const int ready = ::poll(p, fd_ >= 0 ? 2 : 1, ms);
  // An interrupted wait counts as a timeout, so a caller may get control back early.
  if (ready < 0) return errno == EINTR ? Result::Timeout : Result::Failed;
  if (ready == 0) return Result::Timeout;
  if (fd_ >= 0 && (p[1].revents & POLLIN)) {
    std::uint64_t count = 0;
    // Reading the counter clears it: one wake per signal given so far.
    [[maybe_unused]] const ssize_t n = ::read(fd_, &count, sizeof count);
    return Result::Woken;
  }
  // poll() reports a hang-up or an error without being asked, so Ready does not always mean that
  // there is input.
  events = p[0].revents;
  return events ? Result::Ready : Result::Timeout;
}

bool ReadWake::WaitToRead(int fd, std::chrono::milliseconds timeout, short& events,
                          ByteStream::ReadStatus& status) const {
  switch (WaitReadable(fd, timeout, events)) {
    case Result::Ready:
      return true;
    case Result::Woken:
    case Result::Timeout:
      status = ByteStream::ReadStatus::Timeout;
      return false;
    case Result::Failed:
      break;
  }
  status = ByteStream::ReadStatus::Error;
  return false;
}

}  // namespace ordax
