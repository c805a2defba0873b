/*
 * Takes UBX frames out of a raw byte stream one byte at a time and turns the good ones into
 * configuration changes and queued replies. The parse position and the partly read frame live in
 * members, so a frame may be split over several Receive calls. A frame whose checksum matches goes
 * on to Message, which works on the configuration held by the command receiver. Replies are framed
 * here and put in that receiver's queue with a due time, not written out directly.
 */
#include "ubx_receiver.h"

#include <cstdio>

namespace ordax::gpssim {

namespace {

// Fletcher over class, id, length and payload.
void Checksum(std::string_view bytes, uint8_t& a, uint8_t& b) {
  a = 0;
  b = 0;
  for (char c : bytes) {
    // Both sums wrap at 8 bits, hence the casts. For 0A 04 00 00, a runs 0A, 0E, 0E, 0E and b runs
    // 0A, 18, 26, 34, so the frame ends in 0E 34.
    a = static_cast<uint8_t>(a + static_cast<uint8_t>(c));
    b = static_cast<uint8_t>(b + a);
  }
}

std::string Hex(uint8_t cls, uint8_t id, std::string_view payload) {
  std::string text = "UBX";
  // Room for a blank, two hex digits and the terminating NUL.
  char buf[4];
  std::snprintf(buf, sizeof buf, " %02x", cls);
  text += buf;
  std::snprintf(buf, sizeof buf, " %02x", id);
  text += buf;
  for (char c : payload) {
    std::snprintf(buf, sizeof buf, " %02x", static_cast<uint8_t>(c));
    text += buf;
  }
  return text;
}

// A NUL-padded character field of `width`.
std::string Field(const char* text, std::size_t width) {
  std::string field(text);
  field.resize(width, '\0');
  return field;
}

// The index in ReceiverConfig of a UBX NMEA sentence id (class 0xF0), or -1.
int SentenceIndex(uint8_t id) {
  switch (id) {
    case 0x00:
      return ReceiverConfig::kGga;
    case 0x01:
      return ReceiverConfig::kGll;
    case 0x02:
      return ReceiverConfig::kGsa;
    case 0x03:
      return ReceiverConfig::kGsv;
    case 0x04:
      return ReceiverConfig::kRmc;
    case 0x05:
      return ReceiverConfig::kVtg;
    case 0x08:
      return ReceiverConfig::kZda;
    default:
      return -1;
  }
}

}  // namespace

std::string UbxReceiver::Frame(uint8_t cls, uint8_t id, std::string_view payload) {
  // The length goes out low byte first in 16 bits, so a payload may hold at most 65535 bytes.
  std::string inner = {static_cast<char>(cls), static_cast<char>(id),
                       static_cast<char>(payload.size() & 0xFF),
                       static_cast<char>(payload.size() >> 8)};
  inner.append(payload);
  uint8_t a = 0;
  uint8_t b = 0;
  // The sync bytes stay outside the checksum, which is why they are put in front only afterwards.
  Checksum(inner, a, b);
  std::string frame = {static_cast<char>(0xB5), static_cast<char>(0x62)};
  frame += inner;
  frame.push_back(static_cast<char>(a));
  frame.push_back(static_cast<char>(b));
  return frame;
}

void UbxReceiver::Receive(const char* bytes, std::size_t count, int64_t nowMs) {
  for (std::size_t k = 0; k < count; ++k) {
    const auto byte = static_cast<uint8_t>(bytes[k]);
    switch (step_) {
      case 0:
        if (byte == 0xB5) step_ = 1;
        break;
      case 1:
        // A repeated B5 may itself be the start of a frame, so B5 B5 62 still synchronizes.
        step_ = byte == 0x62 ? 2 : (byte == 0xB5 ? 1 : 0);
        break;
      case 2:
        cls_ = byte;
        step_ = 3;
        break;
      case 3:
        id_ = byte;
        step_ = 4;
        break;
      case 4:
        length_ = byte;
        step_ = 5;
        break;
      case 5:
        length_ |= static_cast<std::size_t>(byte) << 8;
        payload_.clear();
        // An empty payload has to skip step 6, which compares sizes only after adding a byte and
        // would run past a length of 0. A length above 4096 drops the frame and the search for
        // sync starts again with the next byte.
        step_ = length_ > 4096 ? 0 : (length_ == 0 ? 7 : 6);
        break;
      case 6:
        payload_.push_back(static_cast<char>(byte));
        if (payload_.size() == length_) step_ = 7;
        break;
      case 7:
        checkA_ = byte;
        step_ = 8;
        break;
      case 8: {
        step_ = 0;
        // Rebuilds the frame and cuts out class, id, the two length bytes and payload, the same
        // stretch the sender summed.
        const std::string inner = Frame(cls_, id_, payload_).substr(2, 4 + payload_.size());
        uint8_t a = 0;
        uint8_t b = 0;
        Checksum(inner, a, b);
        const bool good = a == checkA_ && b == byte;
        // Frames with a bad checksum are logged too, but go no further.
        log_.Write(nowMs, good ? "rx" : "rx-bad", Hex(cls_, id_, payload_));
        if (good) Message(cls_, id_, payload_, nowMs);
        break;
      }
      default:
        step_ = 0;
    }
  }
}

void UbxReceiver::Message(uint8_t cls, uint8_t id, const std::string& payload, int64_t nowMs) {
  if (options_.receiver != Personality::Ublox) return;
  ReceiverConfig& config = commands_.Config();
  // Comes before the nack test, so the version is still answered when configuration is being
  // refused.
  if (cls == 0x0A && id == 0x04 && payload.empty()) {
    Answer(0x0A, 0x04,
           Field(kSoftware, 30) + Field(kHardware, 10) + Field("FWVER=SPG 3.01", 30) +
               Field("PROTVER=18.00", 30),
           nowMs);
    return;
  }
  if (cls != 0x06) return;
  if (options_.nack) {
    Acknowledge(cls, id, false, nowMs);
    return;
  }
  if (id == 0x08 && payload.size() == 6) {
    // Milliseconds, low byte first: E8 03 is 0xE8 + 3 * 256 = 1000. The other four payload bytes
    // are not read.
    const int interval = static_cast<uint8_t>(payload[0]) | static_cast<uint8_t>(payload[1]) << 8;
    const bool ok = interval >= 50 && interval <= 10000;
    // A refused interval leaves the previous one in force.
    if (ok) config.fixIntervalMs = interval;
    Acknowledge(cls, id, ok, nowMs);
    return;
  }
  if (id == 0x01 && (payload.size() == 3 || payload.size() == 8)) {
    const int index = static_cast<uint8_t>(payload[0]) == 0xF0
                          ? SentenceIndex(static_cast<uint8_t>(payload[1]))
                          : -1;
    // The short form sets this port; the long one each port, UART1 being ours.
    const int rate = static_cast<uint8_t>(payload.size() == 3 ? payload[2] : payload[3]);
    if (index >= 0) config.rates[index] = rate;
    Acknowledge(cls, id, index >= 0, nowMs);
    return;
  }
  Acknowledge(cls, id, false, nowMs);
}

void UbxReceiver::Answer(uint8_t cls, uint8_t id, std::string_view payload, int64_t nowMs) {
  commands_.Queue({nowMs + options_.ackDelayMs, Frame(cls, id, payload), false, true});
}

void UbxReceiver::Acknowledge(uint8_t cls, uint8_t id, bool accepted, int64_t nowMs) {
  const char payload[2] = {static_cast<char>(cls), static_cast<char>(id)};
  // The explicit length is needed because the array has no terminating NUL and an id may be 0.
  Answer(0x05, accepted ? 0x01 : 0x00, std::string_view(payload, 2), nowMs);
}

}  // namespace ordax::gpssim
