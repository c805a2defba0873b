/*
 * Parses and prints host-and-port addresses and runs a TCP connection over a non-blocking socket.
 * Connect resolves the name and tries its addresses in turn until one answers, then opens the wake
 * that lets Interrupt end a waiting Read. Since the socket never blocks by itself, waiting is done
 * in poll or in the wake. Connect and Write turn their time-out into one steady-clock deadline, so
 * repeated waits do not add up to more than was asked.
 */
#include "platform/tcp_stream.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace ordax {

namespace {

// Never negative, because poll takes a negative time as waiting forever. Part of a millisecond
// counts as none: 0.9 ms left gives 0.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// One non-blocking connect, waited for until `deadline`.
int ConnectOne(const addrinfo& ai, std::chrono::steady_clock::time_point deadline) {
  const int fd =
      ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) return -1;
  if (::connect(fd, ai.ai_addr, ai.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) {
      ::close(fd);
      return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    // A writable socket only means that the attempt has ended; SO_ERROR tells whether it
    // succeeded.
    if (::poll(&p, 1, RemainingMs(deadline)) <= 0 ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  // Small writes go out at once instead of being held back to be joined with later ones.
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

// Leaves `out` untouched on failure. "[::1]:2947" gives host "::1" and port 2947, "::1" keeps the
// default port, and "host:" is refused for its empty port.
bool ParseNetAddress(std::string_view text, int defaultPort, NetAddress& out) {
  for (char c : text) {
    if (c <= ' ' || c > '~') return false;
  }
  std::string_view host = text;
  std::string_view port;
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    host = text.substr(1, close - 1);
    const std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return false;
      port = rest.substr(1);
      if (port.empty()) return false;
    }
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    // A second colon without brackets is a bare IPv6 address, which has no port.
    if (text.find(':') == colon) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return false;
    }
  }
  if (host.empty()) return false;
  int value = defaultPort;
  if (!port.empty()) {
    // Five digits reach 99999 at most, so the sum below cannot overflow before the range check,
    // which covers `defaultPort` too.
    if (port.size() > 5) return false;
    value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
  }
  if (value < 1 || value > 65535) return false;
  out.Host.assign(host);
  out.Port = value;
  return true;
}

std::string NetAddressText(const NetAddress& address) {
  const bool v6 = address.Host.find(':') != std::string::npos;
  return (v6 ? "[" + address.Host + "]" : address.Host) + ":" + std::to_string(address.Port);
}

TcpStream::~TcpStream() {
  Close();
}

bool TcpStream::Connect(const NetAddress& address, std::chrono::milliseconds timeout) {
  Close();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(address.Port);
  if (::getaddrinfo(address.Host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  // Stops at the first connection; the addresses share the one deadline, so a slow one leaves less
  // time for the next.
  for (const addrinfo* ai = found; ai && fd_ < 0; ai = ai->ai_next) {
    if (RemainingMs(deadline) == 0) break;
    fd_ = ConnectOne(*ai, deadline);
  }
  ::freeaddrinfo(found);
  if (fd_ < 0) return false;
  wake_.Open();
  return true;
}

void TcpStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  wake_.Close();
}

ByteStream::ReadStatus TcpStream::Read(char* buffer, std::size_t capacity, std::size_t& got,
                                       std::chrono::milliseconds timeout) {
  got = 0;
  if (fd_ < 0) return ReadStatus::Error;
  short events = 0;
  // False means there is nothing to receive, and `waited` already holds the status to return.
  if (ReadStatus waited{}; !wake_.WaitToRead(fd_, timeout, events, waited)) return waited;
  const ssize_t n = ::recv(fd_, buffer, capacity, 0);
  if (n > 0) {
    got = static_cast<std::size_t>(n);
    return ReadStatus::Data;
  }
  // Readiness can prove empty by the time of the call; the connection is still good, so the caller
  // may read again.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadStatus::Timeout;
  return ReadStatus::Error;  // closed by the peer, or reset
}

// Sends before looking at the time, so even a zero time-out passes on what the socket buffer
// takes. A result below `length` means that the time ran out or the connection failed.
std::size_t TcpStream::Write(const char* data, std::size_t length,
                             std::chrono::milliseconds timeout) {
  if (fd_ < 0) return 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::size_t done = 0;
  while (done < length) {
    // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process; this way it is an error that ends the loop.
    const ssize_t n = ::send(fd_, data + done, length - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) break;
    pollfd p{fd_, POLLOUT, 0};
    const int wait = RemainingMs(deadline);
    if (wait == 0 || ::poll(&p, 1, wait) <= 0) break;
  }
  return done;
}

}  // namespace ordax
