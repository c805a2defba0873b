#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "sim_log.h"
#include "sim_options.h"

namespace ordax::gpssim {

// The NMEA output of an MTK receiver: fix interval (PMTK300) and how often each
// sentence goes out (PMTK314: every n-th fix, 0 off).
// A u-blox sets the same through UBX-CFG-RATE and UBX-CFG-MSG.
struct ReceiverConfig {
  enum Sentence { kGll = 0, kRmc, kVtg, kGga, kGsa, kGsv, kZda = 17, kCount = 19 };

  int fixIntervalMs = 1000;
  std::array<int, kCount> rates{};
  bool glonass = false;  // PMTK353 turned GLONASS on: RMC and GGA go out as $GN

  explicit ReceiverConfig(Personality personality = Personality::Mtk) { Reset(personality); }
  // What the receiver sends after power-up, once a second: RMC VTG GGA GSA GSV,
  // and GLL for a u-blox; GGA GSA GSV RMC for a SiRF.
  void Reset(Personality personality);
  // The PMTK314 index of a sentence type such as "RMC", or -1.
  static int IndexOf(std::string_view type);
};

// The command side of the receiver: assembles the "$PMTK...*hh" commands the
// tripmaster sends, obeys them and queues the replies. PMTK605 is answered with
// the firmware release ($PMTK705); every other PMTK command with $PMTK001.
// Only the MTK personality answers; the others log what came and ignore it.
// UBX commands go to UbxReceiver, which shares the queue of replies.
class MtkReceiver {
 public:
  // Its checksum (1B) has a letter digit, so that --lowercase-hex spoils it.
  static constexpr const char* kReleaseBody = "PMTK705,AXN_2.10_3339_2012072601,5223,ORDAXSIM,1.9";

  struct Reply {
    int64_t dueMs;
    std::string body;  // empty for the long line
    bool longLine;
    bool raw = false;  // `body` is a whole binary frame, sent as it is
  };

  MtkReceiver(const SimOptions& options, SimLog& log)
      : options_(options), log_(log), config_(options.receiver) {}

  void Receive(const char* bytes, std::size_t count, int64_t nowMs);
  // Replies due by `nowMs`, oldest first.
  std::vector<Reply> TakeReplies(int64_t nowMs);
  // When the next reply is due, or -1.
  int64_t NextReplyMs() const { return replies_.empty() ? -1 : replies_.front().dueMs; }

  const ReceiverConfig& Config() const { return config_; }
  ReceiverConfig& Config() { return config_; }
  // Queues a reply of another command side.
  void Queue(Reply reply) { replies_.push_back(std::move(reply)); }
  // Power cycle: defaults again, half-read commands and pending replies gone.
  void Reset();

 private:
  void Command(const std::string& frame, int64_t nowMs);
  void Obey(std::string_view body, int code);

  const SimOptions& options_;
  SimLog& log_;
  ReceiverConfig config_;
  std::string line_;
  std::deque<Reply> replies_;
};

}  // namespace ordax::gpssim
