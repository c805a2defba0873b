/*
 * Plays the receiver in a single loop over a pseudo-terminal. Start sets the clock, opens the log,
 * prepares a capture or a live source and plugs the device in; Run then handles hang-ups, peer
 * changes, commands, replies and sentences in that order on each pass, and waits for the next
 * deadline. Times are milliseconds since Start, and a negative hangupMs_ or replugMs_ means
 * nothing is planned. Commands act through the configuration in receiver_, which is read afresh
 * for each output.
 */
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

// Date and time of day are replaced separately: --start 12:00:00 alone gives today at second
// 43200, and --date alone keeps the present time of day.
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
  // symlink fails on an existing name, so a leftover temporary goes first. rename then swaps the
  // entry, and whoever opens link finds the old target or the new one, not a gap.
  const std::string temp = link + ".new";
  ::unlink(temp.c_str());
  if (::symlink(target.c_str(), temp.c_str()) != 0) return false;
  return ::rename(temp.c_str(), link.c_str()) == 0;
}

}  // namespace

// garble_ is separate from the writer's generator, so garbage sent at a wrong speed does not shift
// the noise that --seed selects.
Simulator::Simulator(const SimOptions& options, volatile std::sig_atomic_t& stop)
    : options_(options),
      stop_(stop),
      receiver_(options, log_),
      ubx_(options, log_, receiver_),
      writer_(options, options.seed),
      garble_(options.seed + 1),
      linkNow_(options.link) {}

Simulator::~Simulator() {
  if (!linkNow_.empty()) {
    char target[256] = {};
    const ssize_t n = ::readlink(linkNow_.c_str(), target, sizeof target - 1);
    // The link goes only if it still points at this pty; another process may have taken over the
    // name. readlink adds no terminator, hence the length n.
    if (n > 0 && pty_.IsOpen() && pty_.SlavePath() == std::string(target, n)) {
      ::unlink(linkNow_.c_str());
    }
  }
}

int64_t Simulator::NowMs() const {
  return (MonotonicNs() - startNs_) / 1000000;
}

bool Simulator::Start(std::string& error) {
  // Comes first because NowMs, and with it hangupMs_, counts from here.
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
  if (!linkNow_.empty() && !PointLink(linkNow_, pty_.SlavePath())) {
    error = "cannot make the link " + linkNow_;
    return false;
  }
  // Printed after the link is made, so a script waiting for this line can use either name. The
  // flush matters when stdout is a pipe and thus buffered.
  std::printf("%s\n", pty_.SlavePath().c_str());
  std::fflush(stdout);
  peerOpen_ = false;
  bannerDue_ = options_.receiver == Personality::Ublox;
  return true;
}

// The receiver loses its settings as in a power cycle, while the live source and epochCount_ carry
// on. A replug link becomes the name that the next Plug creates.
void Simulator::Unplug() {
  pty_.Close();
  receiver_.Reset();
  ubx_.Reset();
  peerOpen_ = false;
  if (!options_.replugLink.empty()) linkNow_ = options_.replugLink;
}

bool Simulator::SpeedMatches() const {
  // Asks the pty each time, because the other end can change its speed while open.
  return options_.baud == 0 || pty_.Speed() == SpeedCode(options_.baud);
}

void Simulator::Send(const std::string& bytes, int timeoutMs) {
  if (!peerOpen_ || options_.mute) return;
  if (SpeedMatches()) {
    pty_.Write(bytes, timeoutMs);
    return;
  }
  // At the wrong speed every byte arrives as some other byte. Never XON or
  // XOFF, which would stop the tripmaster's output rather than test it.
  std::string garbage(bytes.size(), '\0');
  std::uniform_int_distribution<int> byte(0, 255);
  for (char& c : garbage) {
    int b = 0x11;
    while (b == 0x11 || b == 0x13) b = byte(garble_);
    c = static_cast<char>(b);
  }
  pty_.Write(garbage, timeoutMs);
}

// RMC and GGA (`gnss`) take the receiver's talker; its other sentences the
// same, but GSV, which is per system, stays $GP.
std::string Simulator::Talked(std::string body, bool gnss) const {
  const bool gn = options_.talker == Talker::Gn ||
                  (options_.receiver == Personality::Mtk && receiver_.Config().glonass);
  // Only a body starting with GP is changed: GPGSA becomes GNGSA, and one with another talker
  // stays as it came.
  if (gn && (gnss || body.compare(2, 3, "GSV") != 0) && body.compare(0, 2, "GP") == 0) {
    body[1] = 'N';
  }
  return body;
}

// Gathers the sentences of one fix into a single string. fixMs is the planned time, not the
// current one, so a late pass does not shift the fix.
void Simulator::EmitEpoch(int64_t fixMs) {
  std::string rmc;
  std::string gga;
  const SimFix fix = live_->FixAt(fixMs, rmc, gga);
  const ReceiverConfig& c = receiver_.Config();
  auto on = [&](int index) {
    const int rate = c.rates[index];
    // A rate of 5 passes on epochs 0, 5 and 10; the test for 0 also guards the modulo.
    return rate > 0 && epochCount_ % rate == 0;
  };
  std::string out;
  auto position = [&](const std::string& body) {
    out += writer_.Frame(Talked(body, true));
    // The same fix again under the GNSS talker.
    if (options_.talker == Talker::Both) out += writer_.Frame("GN" + body.substr(2));
  };
  auto sentence = [&](int index) {
    if (!on(index)) return;
    switch (index) {
      case ReceiverConfig::kRmc:
        position(rmc);
        break;
      case ReceiverConfig::kGga:
        position(gga);
        break;
      case ReceiverConfig::kGsa:
        out += writer_.Frame(Talked(GsaBody(fix), false));
        break;
      case ReceiverConfig::kGsv: {
        std::string gsv[3];
        const int n = GsvBodies(fix, gsv);
        for (int k = 0; k < n; ++k) out += writer_.Frame(gsv[k]);
        break;
      }
      case ReceiverConfig::kVtg:
        out += writer_.Frame(Talked(VtgBody(fix), false));
        break;
      case ReceiverConfig::kGll:
        out += writer_.Frame(Talked(GllBody(fix), false));
        break;
      default:
        break;
    }
  };
  using C = ReceiverConfig;
  // The lists set only the order; the rates still decide what goes out.
  switch (options_.receiver) {
    case Personality::Ublox:
      for (int index : {C::kRmc, C::kVtg, C::kGga, C::kGsa, C::kGsv, C::kGll}) sentence(index);
      break;
    case Personality::Sirf:
      for (int index : {C::kGga, C::kGsa, C::kGsv, C::kRmc, C::kVtg}) sentence(index);
      break;
    case Personality::Mtk:
    case Personality::Nmea:
      for (int index : {C::kRmc, C::kGga, C::kGsa, C::kGsv, C::kVtg}) sentence(index);
      break;
  }
  // Now and then the over-long line, between two epochs.
  if (options_.longLine && epochCount_ % 25 == 24) out += writer_.LongLine();
  ++epochCount_;
  // If the peer makes no room within 50 ms the rest is dropped, so one that stops reading delays
  // the loop only briefly.
  Send(out, 50);
}

void Simulator::EmitReplay(int64_t nowMs) {
  std::vector<std::string> bodies;
  // With --fast every line is due at once; 64 a pass leaves room for commands and replies in
  // between.
  replay_->TakeDue(nowMs, 64, bodies);
  const ReceiverConfig& c = receiver_.Config();
  std::string out;
  for (const std::string& body : bodies) {
    // PMTK314 switches sentence types off; the capture's own rate stays.
    const int index = body.size() >= 5 ? ReceiverConfig::IndexOf(body.substr(2, 3)) : -1;
    if (index >= 0 && c.rates[index] == 0) continue;
    const bool position = index == ReceiverConfig::kRmc || index == ReceiverConfig::kGga;
    out += writer_.Frame(position ? Talked(body, true) : body);
    if (position && options_.talker == Talker::Both && body.compare(0, 2, "GP") == 0) {
      out += writer_.Frame("GN" + body.substr(2));
    }
  }
  if (!out.empty()) Send(out, options_.fast ? 2000 : 50);
}

void Simulator::SendReplies(int64_t nowMs) {
  for (const MtkReceiver::Reply& r : receiver_.TakeReplies(nowMs)) {
    if (r.raw) {
      Send(r.body, 100);
      // "UBX cc ii" and the payload, as UbxReceiver logs what it receives.
      std::string text = "UBX";
      char hex[4];
      // Leaves out the two sync bytes and the two checksum bytes: b5 62 05 01 02 00 06 08 and its
      // checksum log as "UBX 05 01 06 08".
      for (std::size_t k = 2; k + 2 < r.body.size(); ++k) {
        if (k == 4 || k == 5) continue;  // the length
        std::snprintf(hex, sizeof hex, " %02x", static_cast<uint8_t>(r.body[k]));
        text += hex;
      }
      log_.Write(nowMs, "tx", text);
      continue;
    }
    if (r.longLine) {
      Send(writer_.LongLine(), 500);
      log_.Write(nowMs, "tx", "(long line)");
      continue;
    }
    // Framed once for both uses, since a second call could draw other noise than was sent.
    const std::string frame = writer_.Frame(r.body);
    Send(frame, 100);
    log_.Write(nowMs, "tx", frame);
  }
}

int64_t Simulator::NextWakeMs(int64_t nowMs) const {
  // The 50 ms limit bounds how late a change without a deadline is seen, such as the peer opening
  // its end.
  int64_t wake = nowMs + 50;
  if (live_) wake = std::min(wake, nextFixMs_);
  if (replay_ && replay_->NextDueMs() >= 0) wake = std::min(wake, replay_->NextDueMs());
  if (receiver_.NextReplyMs() >= 0) wake = std::min(wake, receiver_.NextReplyMs());
  if (hangupMs_ >= 0) wake = std::min(wake, hangupMs_);
  if (replugMs_ >= 0) wake = std::min(wake, replugMs_);
  return wake;
}

void Simulator::Wait(int64_t nowMs, int64_t wakeMs) {
  // A deadline already past must give 0, because poll takes a negative timeout as wait for ever.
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
      // With --hangup-count 3 the first and second replug arm another hang-up, counted from now;
      // after the third, hangups_ is 3 and none follows.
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
      if (peerOpen_ && bannerDue_) {
        bannerDue_ = false;
        Send(writer_.Frame(Talked("GPTXT,01,01,02,u-blox ag - www.u-blox.com", false)) +
                 writer_.Frame(Talked("GPTXT,01,01,02,HW UBX-M8030 00080000", false)),
             100);
      }
      while (peerOpen_) {
        std::size_t got = 0;
        const PtyDevice::ReadResult r = pty_.Read(buffer, sizeof buffer, got);
        if (r != PtyDevice::ReadResult::Data) break;
        // Still drained when mute, so the tripmaster's writes do not fill the pty.
        if (options_.mute) continue;
        if (!SpeedMatches()) {
          // The receiver hears garbage and makes nothing of it.
          log_.Write(now, "rx-garbled", std::to_string(got) + " bytes");
          continue;
        }
        receiver_.Receive(buffer, got, now);
        ubx_.Receive(buffer, got, now);
      }
      SendReplies(now);
      if (live_) {
        const int interval = receiver_.Config().fixIntervalMs;
        if (interval != intervalMs_) {
          // A new interval starts at its next multiple, as the receiver's clock does.
          intervalMs_ = interval;
          // With now 1234 and an interval of 200 this is (6 + 1) * 200 = 1400.
          nextFixMs_ = (now / interval + 1) * interval;
        }
        // Say now is 5430, the interval 1000 and the fix of 3000 still due: 2430 is over the
        // limit, so 5000 goes out and 6000 is next. Up to a second behind, the missed fixes go out
        // one a pass.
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
    // The clock is read again because the sends above may have taken time.
    Wait(NowMs(), NextWakeMs(NowMs()));
  }
  return 0;
}

}  // namespace ordax::gpssim
