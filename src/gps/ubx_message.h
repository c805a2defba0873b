#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ordax {

// The few UBX messages the link sends to a u-blox receiver, as command bodies:
// sync bytes, class, id, little-endian length and payload, without the two
// checksum bytes, which FrameCommand adds.
namespace ubx {

constexpr uint8_t kClassNav = 0x01;
constexpr uint8_t kClassAck = 0x05;
constexpr uint8_t kClassCfg = 0x06;
constexpr uint8_t kClassMon = 0x0A;
constexpr uint8_t kIdAckNak = 0x00;
constexpr uint8_t kIdAckAck = 0x01;
constexpr uint8_t kIdCfgMsg = 0x01;
constexpr uint8_t kIdCfgRate = 0x08;
constexpr uint8_t kIdMonVer = 0x04;
// The NMEA sentences as CFG-MSG knows them: class 0xF0 and these ids.
constexpr uint8_t kClassNmea = 0xF0;
constexpr uint8_t kNmeaGga = 0x00;
constexpr uint8_t kNmeaGll = 0x01;
constexpr uint8_t kNmeaGsa = 0x02;
constexpr uint8_t kNmeaGsv = 0x03;
constexpr uint8_t kNmeaRmc = 0x04;
constexpr uint8_t kNmeaVtg = 0x05;

std::string Body(uint8_t cls, uint8_t id, std::string_view payload);
// MON-VER with no payload: asks for the receiver's software and hardware version.
std::string MonVerPoll();
// CFG-RATE: a measurement every `measurementMs`, one fix per measurement, GPS time.
std::string CfgRate(uint16_t measurementMs);
// CFG-MSG: sentence `nmeaId` every `rate` fixes on the port that receives it (0 off).
std::string CfgMsg(uint8_t nmeaId, uint8_t rate);

}  // namespace ubx

// Finds whole UBX frames in a byte stream: sync 0xB5 0x62, class, id, length,
// payload and a Fletcher checksum that must match. Anything else, a frame whose
// checksum is wrong, or one announcing more than kMaxPayload bytes, is skipped,
// and the search goes on at the next sync byte.
class UbxFrameReader {
 public:
  static constexpr std::size_t kMaxPayload = 1024;

  // True when `byte` completed a frame, which Class(), Id() and Payload() show
  // until the next call.
  bool Feed(uint8_t byte);
  void Reset();

  uint8_t Class() const { return cls_; }
  uint8_t Id() const { return id_; }
  std::string_view Payload() const { return payload_; }

 private:
  enum class Step { Sync1, Sync2, Class, Id, Length1, Length2, Payload, CheckA, CheckB };

  Step step_ = Step::Sync1;
  uint8_t cls_ = 0;
  uint8_t id_ = 0;
  std::size_t length_ = 0;
  uint8_t a_ = 0;
  uint8_t b_ = 0;
  uint8_t checkA_ = 0;
  std::string payload_;
};

}  // namespace ordax
