#include "pty_device.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace ordax::gpssim {

bool PtyDevice::Create(std::string& error) {
  Close();
  const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  char name[128] = {};
  if (ptsname_r(fd, name, sizeof name) != 0) {
    error = std::string("ptsname: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Raw from the start: with the default line discipline the slave would echo
  // our own sentences back to us before the tripmaster sets its modes.
  termios tio{};
  if (tcgetattr(fd, &tio) == 0) {
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
  }
  // Until its slave has been opened once, a master reports no hang-up; one
  // open and close puts it in the state "nobody attached" that PeerOpen reads.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave >= 0) ::close(slave);
  fd_ = fd;
  slavePath_ = name;
  return true;
}

void PtyDevice::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

unsigned PtyDevice::Speed() const {
  // On the master, the line settings read are those of the other end.
  termios tio{};
  if (fd_ < 0 || tcgetattr(fd_, &tio) != 0) return 0;
  return static_cast<unsigned>(cfgetospeed(&tio));
}

bool PtyDevice::PeerOpen() const {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) < 0) return false;
  return (p.revents & POLLHUP) == 0;
}

PtyDevice::ReadResult PtyDevice::Read(char* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  const ssize_t n = ::read(fd_, buffer, capacity);
  if (n > 0) {
    got = static_cast<std::size_t>(n);
    return ReadResult::Data;
  }
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadResult::Nothing;
  return ReadResult::NoPeer;  // EIO: the other end is not open
}

bool PtyDevice::Write(const std::string& bytes, int timeoutMs) {
  if (fd_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (!PeerOpen()) return false;
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace ordax::gpssim
