/*
 * Runs a raw serial line on a non-blocking descriptor, with poll() setting the time limits. Open
 * sets up the line, then stores the descriptor in fd_ and opens wake_; Read and Write work only
 * from then until Close. Read waits through wake_, so a signal can end it early, while Write polls
 * by itself up to a deadline. Open and CanOpen share OpenDevice, so a probe applies the same tests
 * as a real open.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/diagnostics.h"
#include "platform/file_system.h"

namespace ordax {

namespace {

struct BaudEntry {
  long bps;
  speed_t code;
};

constexpr BaudEntry kBauds[] = {
    {1200, B1200},       {2400, B2400},       {4800, B4800},       {9600, B9600},
    {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
    {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
    {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000},
};

bool BaudCode(long bps, speed_t& code) {
  for (const BaudEntry& e : kBauds) {
    if (e.bps == bps) {
      code = e.code;
      return true;
    }
  }
  return false;
}

// Opens `device` for the link, or says on stderr why it does not: the window
// only learns that no receiver answered.
int OpenDevice(const std::string& device) {
  // O_NOCTTY keeps the device from becoming the program's controlling terminal.
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    std::string what = "cannot open " + device + ": " + SystemErrorText(err);
    if (err == EACCES || err == EPERM) what += " (the user must be in the dialout group)";
    ReportFailure(what);
    return -1;
  }
  // A plain file or a pipe opens as well but takes no line settings; a pty passes this test.
  if (!isatty(fd)) {
    ::close(fd);
    ReportFailure("cannot use " + device + ": not a serial device");
    return -1;
  }
  return fd;
}

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // Never negative, since poll() would take that as a wait without limit. Less than a millisecond
  // left counts as 0.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

SerialPort::~SerialPort() {
  Close();
}

bool SerialPort::Open(const std::string& device, long baud) {
  // An open port stays as it is: another device or baud takes effect only after Close.
  if (fd_ >= 0) return true;
  // Non-blocking so that an absent carrier cannot hold up open(), and so that
  // reads and writes are bounded by poll() rather than by the driver.
  const int fd = OpenDevice(device);
  if (fd < 0) return false;
  // Makes later opens of the device by ordinary users fail with EBUSY until Close lifts it.
  ioctl(fd, TIOCEXCL);

  termios tio{};
  if (tcgetattr(fd, &tio) == 0) {
    cfmakeraw(&tio);
    // Eight data bits, no parity, one stop bit, no RTS/CTS. CSIZE is a field of several bits, so
    // it is cleared before CS8 is set.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    // This has to follow cfmakeraw, which turns IXON off. With it on, the driver acts on received
    // 0x11 and 0x13 itself and does not pass them to Read.
    tio.c_iflag |= IXON | IXOFF | INPCK;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXANY);
    tio.c_cc[VSTART] = 0x11;
    tio.c_cc[VSTOP] = 0x13;
    // Any plain read is bounded by 100 ms as well; Read() uses poll() for that.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 1;
    speed_t code{};
    // A rate that is not in the table leaves the speed the device already had, and the port still
    // opens.
    if (BaudCode(baud, code)) {
      cfsetispeed(&tio, code);
      cfsetospeed(&tio, code);
    }
    tcsetattr(fd, TCSANOW, &tio);
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);
  // Drops what was queued in either direction before the settings took hold, so the first Read
  // starts with fresh input.
  tcflush(fd, TCIOFLUSH);
  fd_ = fd;
  // The result is not needed: without the eventfd, reads still end by their timeout.
  wake_.Open();
  return true;
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  // The exclusive mark belongs to the terminal and not to the descriptor, so it is lifted while
  // fd_ can still be used.
  ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
  wake_.Close();
}

SerialPort::ReadStatus SerialPort::Read(char* buffer, std::size_t capacity, std::size_t& got,
                                        std::chrono::milliseconds timeout) {
  got = 0;
  if (fd_ < 0) return ReadStatus::Error;
  short events = 0;
  if (ReadStatus waited{}; !wake_.WaitToRead(fd_, timeout, events, waited)) return waited;
  // Tested before any hang-up, so that bytes which came in before the device went are still handed
  // over.
  if (events & POLLIN) {
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n > 0) {
      got = static_cast<std::size_t>(n);
      return ReadStatus::Data;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadStatus::Timeout;
    return ReadStatus::Error;  // EOF or EIO: the device has gone
  }
  return ReadStatus::Error;  // POLLHUP, POLLERR or POLLNVAL without data
}

std::size_t SerialPort::Write(const char* data, std::size_t length,
                              std::chrono::milliseconds timeout) {
  if (fd_ < 0) return 0;
  // One deadline covers the whole call, however many partial writes it takes. Even a timeout of 0
  // gets a first attempt.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd_, data + done, length - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    // The driver's output buffer is full, so wait for room. When time runs out or the line hangs
    // up, the caller gets the count so far, which may be less than `length`.
    pollfd p{fd_, POLLOUT, 0};
    const int wait = RemainingMs(deadline);
    if (wait == 0 || ::poll(&p, 1, wait) <= 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
      break;
    }
  }
  return done;
}

bool SerialPort::Present(const std::string& device) {
  struct stat st {};
  return ::stat(device.c_str(), &st) == 0;
}

// Opens and closes the device without touching its line settings; OpenDevice reports a failure.
bool SerialPort::CanOpen(const std::string& device) {
  const int fd = OpenDevice(device);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace ordax
