/*
 * Turns a TCP connection to a gpsd into a byte stream of NMEA sentences. Open connects and sends
 * the watch request; Read passes socket blocks through the line filter into pending_ and hands out
 * from there as much as the caller's buffer holds. Close drops the filter's half line and pending_
 * together with the socket, and Open starts with it, so one connection's bytes never run into the
 * next. GpsdAnswers uses a connection of its own.
 */
#include "gps/gpsd_source.h"

#include <algorithm>
#include <cstring>

namespace ordax {

namespace {

// The prefix test must come first: `substr` throws when the text is shorter than the prefix.
bool AddressOfPort(std::string_view port, NetAddress& address) {
  return IsGpsdPort(port) &&
         ParseNetAddress(port.substr(kGpsdPortPrefix.size()), kGpsdDefaultPort, address);
}

}  // namespace

bool IsGpsdPort(std::string_view port) {
  return port.substr(0, kGpsdPortPrefix.size()) == kGpsdPortPrefix;
}

void GpsdLineFilter::Reset() {
  line_.clear();
  tooLong_ = false;
}

void GpsdLineFilter::Feed(const char* bytes, std::size_t count, std::string& out) {
  for (std::size_t k = 0; k < count; ++k) {
    const char c = bytes[k];
    if (c == '\n') {
      EndLine(out);
      continue;
    }
    if (tooLong_) continue;
    // The flag outlives the emptied buffer, so the rest of an oversized line is skipped up to its
    // newline instead of passing for a new line.
    if (line_.size() == kMaxLine) {
      tooLong_ = true;
      line_.clear();
      continue;
    }
    line_.push_back(c);
  }
}

void GpsdLineFilter::EndLine(std::string& out) {
  std::string_view line = line_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const bool keep =
      !tooLong_ && !line.empty() && line.front() == '$' && line.size() <= kMaxSentence &&
      std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c <= '~'; });
  if (keep) {
    out.append(line);
    out.append("\r\n");
  }
  line_.clear();
  tooLong_ = false;
}

bool GpsdSource::Open(std::string_view port) {
  Close();
  NetAddress address;
  if (!AddressOfPort(port, address) || !tcp_.Connect(address, kConnectTimeout)) return false;
  const std::size_t length = std::strlen(kWatch);
  // A partly sent request counts as a failed open.
  if (tcp_.Write(kWatch, length, std::chrono::milliseconds(200)) != length) {
    tcp_.Close();
    return false;
  }
  return true;
}

void GpsdSource::Close() {
  tcp_.Close();
  filter_.Reset();
  pending_.clear();
}

ByteStream::ReadStatus GpsdSource::Read(char* buffer, std::size_t capacity, std::size_t& got,
                                        std::chrono::milliseconds timeout) {
  got = 0;
  // Leftovers go out before the socket is read again: 250 pending bytes and a 100-byte buffer take
  // three calls, giving 100, 100 and 50.
  if (pending_.empty()) {
    char raw[4096];
    std::size_t n = 0;
    const ReadStatus status = tcp_.Read(raw, sizeof raw, n, timeout);
    if (status != ReadStatus::Data) return status;
    filter_.Feed(raw, n, pending_);
    // The daemon's own reports only: nothing for the receive path this time.
    if (pending_.empty()) return ReadStatus::Timeout;
  }
  got = std::min(capacity, pending_.size());
  std::memcpy(buffer, pending_.data(), got);
  pending_.erase(0, got);
  return ReadStatus::Data;
}

bool GpsdAnswers(std::string_view address, std::chrono::milliseconds timeout) {
  NetAddress where;
  if (!ParseNetAddress(address, kGpsdDefaultPort, where)) return false;
  // One deadline covers the connection and the greeting: if connecting takes 200 of 500 ms, the
  // reads share the remaining 300.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  TcpStream tcp;
  if (!tcp.Connect(where, timeout)) return false;
  // Its greeting is one JSON line beginning {"class":"VERSION".
  static constexpr std::string_view kGreeting = "{\"class\":\"VERSION\"";
  std::string seen;
  while (seen.size() < kGreeting.size()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    char buffer[256];
    std::size_t n = 0;
    if (tcp.Read(buffer, sizeof buffer, n, left) == ByteStream::ReadStatus::Error) return false;
    seen.append(buffer, n);
  }
  return seen.compare(0, kGreeting.size(), kGreeting) == 0;
}

}  // namespace ordax
