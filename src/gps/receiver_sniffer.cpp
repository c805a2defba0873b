/*
 * Runs every received byte through two parsers side by side, one for NMEA lines and one for UBX
 * frames, and gathers what they recognise in seen_ and acks_. Feed holds lock_ while Line and
 * Frame update that state; Snapshot and TakeAcks read it under the same lock. Messages are posted
 * with the lock held, which relies on Post returning at once. Reset also ends listening, so Listen
 * has to come after it.
 */
#include "gps/receiver_sniffer.h"

#include <algorithm>

#include "engine/nmea_checksum.h"

namespace ordax {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsAddressChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool Contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The text of a NUL-padded character field, printable ASCII only.
std::string CleanText(std::string_view field) {
  std::string text;
  for (char c : field) {
    if (c == '\0') break;
    if (c >= ' ' && c <= '~') text.push_back(c);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool NamesUblox(std::string_view text) {
  std::string lower;
  for (char c : text) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  return lower.find("u-blox") != std::string::npos || lower.find("ubx") != std::string::npos;
}

}  // namespace

bool ReceiverSniffer::IsGoodLine(std::string_view line) {
  const std::size_t n = line.size();
  if (n < 8 || n > kMaxLine || line[0] != '$' || line[n - 3] != '*') return false;
  // The address: a talker and a type, or a maker's own ("PMTK001", "PUBX").
  const std::size_t comma = line.find(',');
  // A missing comma gives npos and fails the upper bound. The limits 3 and 11 allow two to ten
  // address characters, and n - 4 keeps the comma ahead of the star.
  if (comma < 3 || comma > 11 || comma > n - 4) return false;
  for (std::size_t k = 1; k < comma; ++k) {
    if (!IsAddressChar(line[k])) return false;
  }
  for (char c : line) {
    if (c < ' ' || c > '~') return false;
  }
  const int high = HexDigit(line[n - 2]);
  const int low = HexDigit(line[n - 1]);
  return high >= 0 && low >= 0 && NmeaXor(line.substr(1, n - 4)) == high * 16 + low;
}

void ReceiverSniffer::Feed(const char* bytes, std::size_t count) {
  std::lock_guard<std::mutex> guard(lock_);
  for (std::size_t k = 0; k < count; ++k) {
    if (frames_.Feed(static_cast<uint8_t>(bytes[k]))) Frame();
    if (const auto line = lines_.Feed(bytes[k])) Line(*line);
  }
}

void ReceiverSniffer::Line(std::string_view line) {
  if (!IsGoodLine(line)) return;
  const std::string_view address = line.substr(1, line.find(',') - 1);
  // Only a five-character address splits into talker and type: "GPRMC" gives "GP" and "RMC"; other
  // lengths leave the type empty, which matches nothing below.
  const std::string_view type = address.size() == 5 ? address.substr(2) : std::string_view();
  if (address[0] != 'P' && (type == "RMC" || type == "GGA")) {
    const std::string_view talker = address.substr(0, 2);
    if (!Contains(seen_.Talkers, talker) && seen_.Talkers.size() < kMaxTalkers) {
      seen_.Talkers.emplace_back(talker);
    }
    if (listening_ && !wanted_.empty()) {
      (Contains(wanted_, talker) ? talkerMatched_ : foreignTalker_) = true;
    }
  }
  if (type == "TXT" && NamesUblox(line)) seen_.UbloxBanner = true;
  if (!listening_) return;
  ++seen_.GoodLines;
  // Worked out anew on each good line, so it can fall back to false: with "GP" wanted, GPRMC and
  // GPGGA satisfy it, and a later GNRMC undoes that although the message has gone.
  seen_.Satisfied =
      seen_.GoodLines >= kLinesWanted && (wanted_.empty() || (talkerMatched_ && !foreignTalker_));
  if (seen_.Satisfied && !posted_) {
    posted_ = true;
    mainThread_.Post(ListenedMsg);
  }
}

void ReceiverSniffer::Frame() {
  seen_.Ubx = true;
  const uint8_t cls = frames_.Class();
  const uint8_t id = frames_.Id();
  const std::string_view payload = frames_.Payload();
  // A payload under 40 bytes leaves UbxVersion as it was, yet the reply is still announced.
  if (cls == ubx::kClassMon && id == ubx::kIdMonVer) {
    // swVersion (30 characters), hwVersion (10), then extensions.
    if (payload.size() >= 40) seen_.UbxVersion = CleanText(payload.substr(30, 10));
    mainThread_.Post(UbxReplyMsg);
  } else if (cls == ubx::kClassAck && payload.size() == 2 &&
             (id == ubx::kIdAckAck || id == ubx::kIdAckNak)) {
    // The two payload bytes are the class and id of the message being answered. Once 16 wait to be
    // taken, further ones are dropped, though still announced.
    if (acks_.size() < kMaxAcks) {
      acks_.push_back({static_cast<uint8_t>(payload[0]), static_cast<uint8_t>(payload[1]),
                       id == ubx::kIdAckAck});
    }
    mainThread_.Post(UbxReplyMsg);
  }
}

void ReceiverSniffer::Reset() {
  std::lock_guard<std::mutex> guard(lock_);
  lines_.Resync();
  frames_.Reset();
  seen_ = Seen{};
  // The wanted talkers and match flags may stay stale here: Line reads them only while listening,
  // and Listen sets them all.
  listening_ = false;
  acks_.clear();
}

void ReceiverSniffer::Listen(std::vector<std::string> talkers) {
  std::lock_guard<std::mutex> guard(lock_);
  listening_ = true;
  posted_ = false;
  talkerMatched_ = false;
  foreignTalker_ = false;
  wanted_ = std::move(talkers);
  seen_.GoodLines = 0;
  seen_.Satisfied = false;
}

void ReceiverSniffer::StopListening() {
  std::lock_guard<std::mutex> guard(lock_);
  listening_ = false;
  seen_.Satisfied = false;
}

ReceiverSniffer::Seen ReceiverSniffer::Snapshot() const {
  std::lock_guard<std::mutex> guard(lock_);
  return seen_;
}

std::vector<ReceiverSniffer::Ack> ReceiverSniffer::TakeAcks() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<Ack> taken;
  // Swapping empties the list in the same locked step, so no acknowledgement is returned twice.
  taken.swap(acks_);
  return taken;
}

}  // namespace ordax
