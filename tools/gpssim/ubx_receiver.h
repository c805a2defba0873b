#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mtk_receiver.h"
#include "sim_log.h"
#include "sim_options.h"

namespace ordax::gpssim {

// The UBX side of a u-blox: finds UBX frames among the bytes received, checks
// their Fletcher checksum and answers as a u-blox does. MON-VER (polled with an
// empty payload) gets the version; CFG-RATE sets the fix interval and CFG-MSG
// the rate of an NMEA sentence on this port, each acknowledged with ACK-ACK, or
// refused with ACK-NAK under --nack; any other CFG message is refused. Only the
// u-blox personality answers; the others log the frame and ignore it.
class UbxReceiver {
 public:
  static constexpr const char* kSoftware = "ROM CORE 3.01 (107888)";
  static constexpr const char* kHardware = "00080000";

  UbxReceiver(const SimOptions& options, SimLog& log, MtkReceiver& commands)
      : options_(options), log_(log), commands_(commands) {}

  void Receive(const char* bytes, std::size_t count, int64_t nowMs);
  void Reset() { step_ = 0; }

  // A whole frame: sync, class, id, length, payload and checksum.
  static std::string Frame(uint8_t cls, uint8_t id, std::string_view payload);

 private:
  void Message(uint8_t cls, uint8_t id, const std::string& payload, int64_t nowMs);
  void Answer(uint8_t cls, uint8_t id, std::string_view payload, int64_t nowMs);
  void Acknowledge(uint8_t cls, uint8_t id, bool accepted, int64_t nowMs);

  const SimOptions& options_;
  SimLog& log_;
  MtkReceiver& commands_;
  int step_ = 0;  // 0, 1 sync; 2 class; 3 id; 4, 5 length; 6 payload; 7, 8 checksum
  uint8_t cls_ = 0;
  uint8_t id_ = 0;
  std::size_t length_ = 0;
  uint8_t checkA_ = 0;
  std::string payload_;
};

}  // namespace ordax::gpssim
