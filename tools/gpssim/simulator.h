#pragma once

#include <csignal>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "live_source.h"
#include "mtk_receiver.h"
#include "pty_device.h"
#include "replay_source.h"
#include "sentence_writer.h"
#include "sim_log.h"
#include "sim_options.h"
#include "ubx_receiver.h"

namespace ordax::gpssim {

// The receiver as a whole: one pty, the command side, the output at the fix
// interval, the fault modes and the unplug and replug of --hangup-after. With
// --baud, the line carries only garbage while the other end has set another
// speed: what it sends is lost, what goes out is scrambled.
class Simulator {
 public:
  Simulator(const SimOptions& options, volatile std::sig_atomic_t& stop);
  ~Simulator();

  // Sets up the source and the pty and prints the device; false with `error`.
  bool Start(std::string& error);
  // Runs until `stop` is raised; the exit status.
  int Run();

 private:
  int64_t NowMs() const;
  bool Plug(std::string& error);
  void Unplug();
  void Send(const std::string& bytes, int timeoutMs);
  // Whether the other end has the line at the receiver's speed.
  bool SpeedMatches() const;
  std::string Talked(std::string body, bool gnss) const;
  void EmitEpoch(int64_t fixMs);
  void EmitReplay(int64_t nowMs);
  void SendReplies(int64_t nowMs);
  int64_t NextWakeMs(int64_t nowMs) const;
  void Wait(int64_t nowMs, int64_t wakeMs);

  const SimOptions& options_;
  volatile std::sig_atomic_t& stop_;
  SimLog log_;
  PtyDevice pty_;
  MtkReceiver receiver_;
  UbxReceiver ubx_;
  SentenceWriter writer_;
  std::mt19937 garble_;
  std::unique_ptr<LiveSource> live_;
  std::unique_ptr<ReplaySource> replay_;
  int64_t startNs_ = 0;
  int64_t nextFixMs_ = 0;
  int64_t epochCount_ = 0;
  int intervalMs_ = 1000;
  bool peerOpen_ = false;
  bool bannerDue_ = false;  // a u-blox greets when first listened to after power-up
  std::string linkNow_;     // where the link points: --link, after a hang-up --replug-link
  int hangups_ = 0;
  int64_t hangupMs_ = -1;  // the next hang-up; none when negative
  int64_t replugMs_ = -1;
};

}  // namespace ordax::gpssim
