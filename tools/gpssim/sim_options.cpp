#include "sim_options.h"

#include <cstdio>
#include <cstdlib>

namespace ordax::gpssim {

namespace {

bool ReadInt(const std::string& text, long min, long max, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseTime(const std::string& text, SimOptions& o) {
  int h = 0, m = 0, s = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  o.startHour = h;
  o.startMin = m;
  o.startSec = s;
  return true;
}

bool ParseDate(const std::string& text, SimOptions& o) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
  if (y < 1980 || y > 2079 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  o.year = y;
  o.month = m;
  o.day = d;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: ordax-gpssim [--link PATH] [--replay FILE [--fast] | --drive]\n"
         "                    [--start HH:MM:SS] [--date YYYY-MM-DD] [--log FILE]\n"
         "                    [--ack-delay MS] [--seed N] [fault modes]\n"
         "An MTK receiver on a pseudo-terminal; prints the device to open.\n"
         "Without --replay or --drive it reports a fix standing still. A replay\n"
         "ends with its capture; the receiver goes on answering commands.\n"
         "--start and --date (UTC) set the clock of the drive and the standing fix.\n"
         "--log FILE records every command received and every reply sent.\n"
         "Fault modes: --silent (no firmware reply), --bad-checksum, --lowercase-hex,\n"
         "  --nack (commands refused), --noise (random bytes between lines), --lf-only,\n"
         "  --long-line (lines over 32768 bytes), --hangup-after SECONDS (the device\n"
         "  goes away, as if unplugged, and comes back half a second later with a new\n"
         "  pty, powered up afresh; --link follows it). With --hangup-count N it goes\n"
         "  away N times, each time SECONDS after it came back; --replug-after SECONDS\n"
         "  sets how long it stays away.\n";
}

bool ParseOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    auto value = [&](std::string& out) {
      if (k + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++k];
      return true;
    };
    std::string v;
    long n = 0;
    if (a == "--link") {
      if (!value(o.link)) return false;
    } else if (a == "--replay") {
      if (!value(o.replay)) return false;
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--drive") {
      o.drive = true;
    } else if (a == "--start") {
      if (!value(v)) return false;
      if (!ParseTime(v, o)) {
        error = "--start wants HH:MM:SS";
        return false;
      }
    } else if (a == "--date") {
      if (!value(v)) return false;
      if (!ParseDate(v, o)) {
        error = "--date wants YYYY-MM-DD";
        return false;
      }
    } else if (a == "--log") {
      if (!value(o.log)) return false;
    } else if (a == "--ack-delay") {
      if (!value(v)) return false;
      if (!ReadInt(v, 0, 60000, n)) {
        error = "--ack-delay wants milliseconds";
        return false;
      }
      o.ackDelayMs = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ReadInt(v, 0, 0x7fffffffL, n)) {
        error = "--seed wants a number";
        return false;
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (a == "--hangup-after") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(s >= 0)) {
        error = "--hangup-after wants seconds";
        return false;
      }
      o.hangupAfter = s;
    } else if (a == "--hangup-count") {
      if (!value(v)) return false;
      if (!ReadInt(v, 1, 1000000, n)) {
        error = "--hangup-count wants a number from 1";
        return false;
      }
      o.hangupCount = static_cast<int>(n);
    } else if (a == "--replug-after") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double s = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(s >= 0 && s <= 3600)) {
        error = "--replug-after wants seconds";
        return false;
      }
      o.replugAfter = s;
    } else if (a == "--silent") {
      o.silent = true;
    } else if (a == "--bad-checksum") {
      o.badChecksum = true;
    } else if (a == "--lowercase-hex") {
      o.lowercaseHex = true;
    } else if (a == "--nack") {
      o.nack = true;
    } else if (a == "--noise") {
      o.noise = true;
    } else if (a == "--lf-only") {
      o.lfOnly = true;
    } else if (a == "--long-line") {
      o.longLine = true;
    } else if (a == "--help" || a == "-h") {
      error.clear();
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  if (!o.replay.empty() && o.drive) {
    error = "--replay and --drive exclude each other";
    return false;
  }
  if (o.fast && o.replay.empty()) {
    error = "--fast goes with --replay";
    return false;
  }
  return true;
}

}  // namespace ordax::gpssim
