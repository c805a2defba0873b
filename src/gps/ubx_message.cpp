/*
 * Builds outgoing UBX command bodies and recognises incoming frames. CfgRate, CfgMsg and
 * MonVerPoll lay out a payload and let Body put the header before it. UbxFrameReader takes the
 * stream one byte at a time, keeping its place in step_ and a running checksum in a_ and b_.
 */
#include "gps/ubx_message.h"

namespace ordax {

namespace ubx {

// The length field has two bytes, so a payload must stay below 65536 bytes.
std::string Body(uint8_t cls, uint8_t id, std::string_view payload) {
  std::string body = {static_cast<char>(0xB5),
                      static_cast<char>(0x62),
                      static_cast<char>(cls),
                      static_cast<char>(id),
                      static_cast<char>(payload.size() & 0xFF),
                      static_cast<char>(payload.size() >> 8)};
  body.append(payload);
  return body;
}

std::string MonVerPoll() {
  return Body(kClassMon, kIdMonVer, {});
}

// 1000 ms is 0x03E8, so the payload is E8 03 01 00 01 00.
std::string CfgRate(uint16_t measurementMs) {
  // measRate, navRate 1, timeRef 1 (GPS time); each little-endian.
  const char payload[6] = {
      static_cast<char>(measurementMs & 0xFF), static_cast<char>(measurementMs >> 8), 1, 0, 1, 0};
  return Body(kClassCfg, kIdCfgRate, std::string_view(payload, sizeof payload));
}

std::string CfgMsg(uint8_t nmeaId, uint8_t rate) {
  const char payload[3] = {static_cast<char>(kClassNmea), static_cast<char>(nmeaId),
                           static_cast<char>(rate)};
  return Body(kClassCfg, kIdCfgMsg, std::string_view(payload, sizeof payload));
}

}  // namespace ubx

void UbxFrameReader::Reset() {
  step_ = Step::Sync1;
  payload_.clear();
}

bool UbxFrameReader::Feed(uint8_t byte) {
  // Covers class to payload, modulo 256. For 0A 04 00 00, a_ ends at 0E and b_ at 34 (hex).
  auto sum = [this](uint8_t v) {
    a_ = static_cast<uint8_t>(a_ + v);
    b_ = static_cast<uint8_t>(b_ + a_);
  };
  switch (step_) {
    case Step::Sync1:
      if (byte == 0xB5) step_ = Step::Sync2;
      return false;
    case Step::Sync2:
      // A second 0xB5 may be the real start, so B5 B5 62 still finds the frame.
      step_ = byte == 0x62 ? Step::Class : (byte == 0xB5 ? Step::Sync2 : Step::Sync1);
      return false;
    case Step::Class:
      a_ = b_ = 0;
      sum(byte);
      cls_ = byte;
      step_ = Step::Id;
      return false;
    case Step::Id:
      sum(byte);
      id_ = byte;
      step_ = Step::Length1;
      return false;
    case Step::Length1:
      sum(byte);
      length_ = byte;
      step_ = Step::Length2;
      return false;
    case Step::Length2:
      sum(byte);
      length_ |= static_cast<std::size_t>(byte) << 8;
      payload_.clear();
      // Given up before any payload is read, so a false length cannot swallow the frames that
      // follow.
      if (length_ > kMaxPayload) {
        step_ = Step::Sync1;
        return false;
      }
      // An empty payload must skip Step::Payload, which tests the size only after storing a byte.
      step_ = length_ == 0 ? Step::CheckA : Step::Payload;
      return false;
    case Step::Payload:
      sum(byte);
      payload_.push_back(static_cast<char>(byte));
      if (payload_.size() == length_) step_ = Step::CheckA;
      return false;
    case Step::CheckA:
      checkA_ = byte;
      step_ = Step::CheckB;
      return false;
    case Step::CheckB:
      step_ = Step::Sync1;
      return checkA_ == a_ && byte == b_;
  }
  return false;
}

}  // namespace ordax
