#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/line_assembler.h"
#include "gps/main_thread.h"
#include "gps/ubx_message.h"

namespace ordax {

// Watches the raw bytes of the open port, on the receive thread, for what the
// connection sequence must know of a receiver that is not asked the MTK
// question: whole NMEA lines with a correct checksum, the talkers of its RMC and
// GGA sentences, a u-blox banner ($GxTXT naming u-blox), and UBX frames (the
// answer to MON-VER, acknowledgements). It tells the main thread through
// ListenedMsg, once per Listen, and UbxReplyMsg.
//
// A line counts when it is "$", an address of two to ten capital letters or
// digits, ",", printable ASCII, "*" and two hexadecimal digits of either case
// that match its XOR. Everything
// here is read from a device that may be anything: texts are cut and cleaned.
class ReceiverSniffer {
 public:
  static constexpr std::size_t kMaxLine = 200;
  static constexpr std::size_t kMaxTalkers = 8;
  static constexpr std::size_t kMaxAcks = 16;
  static constexpr std::size_t kLinesWanted = 2;

  struct Ack {
    uint8_t Class = 0;
    uint8_t Id = 0;
    bool Accepted = false;
  };
  struct Seen {
    std::size_t GoodLines = 0;         // since Listen
    bool Satisfied = false;            // what Listen waits for has come
    bool UbloxBanner = false;          // since the port opened
    bool Ubx = false;                  // a whole UBX frame since the port opened
    std::string UbxVersion;            // MON-VER's hardware version, cleaned
    std::vector<std::string> Talkers;  // of RMC and GGA since the port opened
  };

  explicit ReceiverSniffer(MainThread& mainThread) : mainThread_(mainThread) {}

  // Receive thread.
  void Feed(const char* bytes, std::size_t count);

  // The port opened: nothing seen yet, no line or frame half read.
  void Reset();
  // Counts good lines afresh and posts ListenedMsg once two have come. With
  // `talkers`, they must also hold an RMC or GGA of one of those talkers and
  // none of another.
  void Listen(std::vector<std::string> talkers = {});
  void StopListening();
  Seen Snapshot() const;
  // Acknowledgements since the last call, oldest first.
  std::vector<Ack> TakeAcks();

  // Whether `line` (without CR) is a whole NMEA line as counted here.
  static bool IsGoodLine(std::string_view line);

 private:
  void Line(std::string_view line);
  void Frame();

  MainThread& mainThread_;
  mutable std::mutex lock_;
  LineAssembler lines_;
  UbxFrameReader frames_;
  Seen seen_;
  bool listening_ = false;
  bool posted_ = false;
  bool talkerMatched_ = false;
  bool foreignTalker_ = false;
  std::vector<std::string> wanted_;
  std::vector<Ack> acks_;
};

}  // namespace ordax
