#include "simulator.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

namespace ordax::gpssim {

namespace {

int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t StartUtcMs(const SimOptions& o) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t nowSec = now.tv_sec;
  int64_t days = nowSec / 86400;
  int64_t secOfDay = nowSec % 86400;
  if (o.year > 0) days = DaysFromCivil(o.year, o.month, o.day);
  if (o.startHour >= 0) secOfDay = o.startHour * 3600 + o.startMin * 60 + o.startSec;
  return (days * 86400 + secOfDay) * 1000;
}

// Replaces `link` with a symlink to `target` in one step.
bool PointLink(const std::string& link, const std::string& target) {
  const std::string temp = link + ".new";
  ::unlink(temp.c_str());
  if (::symlink(target.c_str(), temp.c_str()) != 0) return false;
  return ::rename(temp.c_str(), link.c_str()) == 0;
}

}  // namespace

Simulator::Simulator(const SimOptions& options, volatile std::sig_atomic_t& stop)
    : options_(options), stop_(stop), receiver_(options, log_), writer_(options, options.seed) {}

Simulator::~Simulator() {
  if (!options_.link.empty()) {
    char target[256] = {};
    const ssize_t n = ::readlink(options_.link.c_str(), target, sizeof target - 1);
    if (n > 0 && pty_.IsOpen() && pty_.SlavePath() == std::string(target, n)) {
      ::unlink(options_.link.c_str());
    }
  }
}

int64_t Simulator::NowMs() const {
  return (MonotonicNs() - startNs_) / 1000000;
}

bool Simulator::Start(std::string& error) {
  startNs_ = MonotonicNs();
  if (options_.hangupAfter >= 0) hangupMs_ = std::llround(options_.hangupAfter * 1000);
  if (!options_.log.empty() && !log_.Open(options_.log)) {
    error = "cannot write " + options_.log;
    return false;
  }
  if (!options_.replay.empty()) {
    replay_ = std::make_unique<ReplaySource>();
    if (!replay_->Load(options_.replay, options_.fast, error)) return false;
  } else {
    try {
      live_ = std::make_unique<LiveSource>(options_, StartUtcMs(options_));
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  return Plug(error);
}

bool Simulator::Plug(std::string& error) {
  if (!pty_.Create(error)) return false;
  if (!options_.link.empty() && !PointLink(options_.link, pty_.SlavePath())) {
    error = "cannot make the link " + options_.link;
    return false;
  }
  std::printf("%s\n", pty_.SlavePath().c_str());
  std::fflush(stdout);
  peerOpen_ = false;
  return true;
}

void Simulator::Unplug() {
  pty_.Close();
  receiver_.Reset();
  peerOpen_ = false;
}

void Simulator::Send(const std::string& bytes, int timeoutMs) {
  if (peerOpen_) pty_.Write(bytes, timeoutMs);
}

void Simulator::EmitEpoch(int64_t fixMs) {
  std::string rmc;
  std::string gga;
  const SimFix fix = live_->FixAt(fixMs, rmc, gga);
  const ReceiverConfig& c = receiver_.Config();
  auto on = [&](int index) {
    const int rate = c.rates[index];
    return rate > 0 && epochCount_ % rate == 0;
  };
  std::string out;
  if (on(ReceiverConfig::kRmc)) out += writer_.Frame(rmc);
  if (on(ReceiverConfig::kGga)) out += writer_.Frame(gga);
  if (on(ReceiverConfig::kGsa)) out += writer_.Frame(GsaBody(fix));
  if (on(ReceiverConfig::kGsv)) {
    std::string gsv[3];
    const int n = GsvBodies(fix, gsv);
    for (int k = 0; k < n; ++k) out += writer_.Frame(gsv[k]);
  }
  if (on(ReceiverConfig::kVtg)) out += writer_.Frame(VtgBody(fix));
  // Now and then the over-long line, between two epochs.
  if (options_.longLine && epochCount_ % 25 == 24) out += writer_.LongLine();
  ++epochCount_;
  Send(out, 50);
}

void Simulator::EmitReplay(int64_t nowMs) {
  std::vector<std::string> bodies;
  replay_->TakeDue(nowMs, 64, bodies);
  const ReceiverConfig& c = receiver_.Config();
  std::string out;
  for (const std::string& body : bodies) {
    // PMTK314 switches sentence types off; the capture's own rate stays.
    const int index = body.size() >= 5 ? ReceiverConfig::IndexOf(body.substr(2, 3)) : -1;
    if (index >= 0 && c.rates[index] == 0) continue;
    out += writer_.Frame(body);
  }
  if (!out.empty()) Send(out, options_.fast ? 2000 : 50);
}

void Simulator::SendReplies(int64_t nowMs) {
  for (const MtkReceiver::Reply& r : receiver_.TakeReplies(nowMs)) {
    if (r.longLine) {
      Send(writer_.LongLine(), 500);
      log_.Write(nowMs, "tx", "(long line)");
      continue;
    }
    const std::string frame = writer_.Frame(r.body);
    Send(frame, 100);
    log_.Write(nowMs, "tx", frame);
  }
}

int64_t Simulator::NextWakeMs(int64_t nowMs) const {
  int64_t wake = nowMs + 50;
  if (live_) wake = std::min(wake, nextFixMs_);
  if (replay_ && replay_->NextDueMs() >= 0) wake = std::min(wake, replay_->NextDueMs());
  if (receiver_.NextReplyMs() >= 0) wake = std::min(wake, receiver_.NextReplyMs());
  if (hangupMs_ >= 0) wake = std::min(wake, hangupMs_);
  if (replugMs_ >= 0) wake = std::min(wake, replugMs_);
  return wake;
}

void Simulator::Wait(int64_t nowMs, int64_t wakeMs) {
  const int64_t wait = std::max<int64_t>(0, wakeMs - nowMs);
  if (pty_.IsOpen() && peerOpen_) {
    pollfd p{pty_.Fd(), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(wait));
    return;
  }
  // Nobody attached: the master reports a hang-up at once, so poll would spin.
  // Sleep instead, and look again at least every 50 ms.
  const int64_t ms = std::min<int64_t>(std::max<int64_t>(wait, 1), 50);
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  ::nanosleep(&ts, nullptr);
}

int Simulator::Run() {
  char buffer[1024];
  while (!stop_) {
    const int64_t now = NowMs();
    if (hangupMs_ >= 0 && now >= hangupMs_) {
      ++hangups_;
      hangupMs_ = -1;
      Unplug();
      log_.Write(now, "hangup");
      replugMs_ = now + std::llround(options_.replugAfter * 1000);
    }
    if (replugMs_ >= 0 && now >= replugMs_) {
      replugMs_ = -1;
      std::string error;
      if (!Plug(error)) {
        std::fprintf(stderr, "ordax-gpssim: %s\n", error.c_str());
        return 1;
      }
      log_.Write(now, "replug", pty_.SlavePath());
      if (hangups_ < options_.hangupCount) {
        hangupMs_ = now + std::llround(options_.hangupAfter * 1000);
      }
    }
    if (pty_.IsOpen()) {
      const bool open = pty_.PeerOpen();
      if (open != peerOpen_) {
        peerOpen_ = open;
        log_.Write(now, open ? "peer-open" : "peer-closed");
      }
      while (peerOpen_) {
        std::size_t got = 0;
        const PtyDevice::ReadResult r = pty_.Read(buffer, sizeof buffer, got);
        if (r != PtyDevice::ReadResult::Data) break;
        receiver_.Receive(buffer, got, now);
      }
      SendReplies(now);
      if (live_) {
        const int interval = receiver_.Config().fixIntervalMs;
        if (interval != intervalMs_) {
          // A new interval starts at its next multiple, as the receiver's clock does.
          intervalMs_ = interval;
          nextFixMs_ = (now / interval + 1) * interval;
        }
        if (now >= nextFixMs_) {
          // After a stall, carry on from now rather than catching up.
          if (now - nextFixMs_ > 1000) nextFixMs_ = now / intervalMs_ * intervalMs_;
          EmitEpoch(nextFixMs_);
          nextFixMs_ += intervalMs_;
        }
      } else if (replay_) {
        EmitReplay(now);
      }
    } else if (live_ && now >= nextFixMs_) {
      // Unplugged: time goes on without output.
      nextFixMs_ = (now / intervalMs_ + 1) * intervalMs_;
    }
    Wait(NowMs(), NextWakeMs(NowMs()));
  }
  return 0;
}

}  // namespace ordax::gpssim
