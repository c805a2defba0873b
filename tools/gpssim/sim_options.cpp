/*
 * Turns the command-line arguments into a SimOptions, or says in error why it cannot. ParseOptions
 * walks the arguments once, hands whole numbers, times and dates to small helpers that store a
 * result only when the whole text fits, and checks combinations of options at the end. SpeedCode
 * also serves the running simulator, which compares its result with the speed set on the
 * pseudo-terminal.
 */
#include "sim_options.h"

#include <cstdio>
#include <cstdlib>

namespace ordax::gpssim {

namespace {

// Takes the text only if it is one decimal number from min to max. With no digits strtol leaves
// end at the start, so "abc" fails the same test as the trailing letters of "50ms".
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
  // The extra %c catches trailing text: "12:30:00" converts three fields, "12:30:00Z" four and
  // "12:30" two, and only three will do.
  if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
  // All three are checked before any is stored, so o keeps its old time on failure. A leap second
  // (60) is refused.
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
  // The lower bound also keeps out year 0, which stands for "no date given".
  if (y < 1980 || y > 2079 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  o.year = y;
  o.month = m;
  o.day = d;
  return true;
}

}  // namespace

// Zero marks a speed outside this table. ParseOptions refuses such a --baud, so a line speed that
// PtyDevice::Speed reports as unknown, also 0, cannot pass for the chosen one.
speed_t SpeedCode(long bps) {
  switch (bps) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    case 460800:
      return B460800;
    case 921600:
      return B921600;
    default:
      return 0;
  }
}

// One literal made of adjacent strings. Nothing ties it to ParseOptions, so a new option has to be
// added in both.
const char* UsageText() {
  return "usage: ordax-gpssim [--link PATH] [--replay FILE [--fast] | --drive]\n"
         "                    [--receiver mtk|ublox|sirf|nmea] [--talker GP|GN|both]\n"
         "                    [--baud N] [--position LAT,LON]\n"
         "                    [--start HH:MM:SS] [--date YYYY-MM-DD] [--log FILE]\n"
         "                    [--ack-delay MS] [--seed N] [fault modes]\n"
         "A GPS receiver on a pseudo-terminal; prints the device to open.\n"
         "--receiver picks what it plays: mtk (the default) answers the PMTK\n"
         "  commands; ublox answers UBX-MON-VER, UBX-CFG-RATE and UBX-CFG-MSG with\n"
         "  UBX-ACK and sends a $GxTXT banner; sirf and nmea answer nothing.\n"
         "--talker GP|GN|both: the talker of RMC and GGA (both sends each twice).\n"
         "--baud N: the speed the line pretends to be. A pty has none, so it looks\n"
         "  at the speed the other end set: at another one only garbage goes either\n"
         "  way, as on a real line.\n"
         "--position LAT,LON: where the standing fix is.\n"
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
         "  sets how long it stays away, --replug-link PATH the name it comes back\n"
         "  under. --mute sends nothing and answers nothing.\n";
}

// Expects the arguments without the program name, which would end as an unknown option. A repeated
// option overwrites its earlier value. On a false return o may already hold the options read
// before the bad one.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& o, std::string& error) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    // Takes the next argument whatever it starts with, so a negative latitude such as
    // "-33.5,151.2" works as a value. Advancing k makes the loop step over it.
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
      // strtod accepts "nan", for which s >= 0 is false; the negated test refuses it where s < 0
      // would not. Negative values are refused too, since below zero means no hang-up.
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
      // 0 is allowed: Run then plugs in again in the same pass.
      if (v.empty() || *end != '\0' || !(s >= 0 && s <= 3600)) {
        error = "--replug-after wants seconds";
        return false;
      }
      o.replugAfter = s;
    } else if (a == "--receiver") {
      if (!value(v)) return false;
      if (v == "mtk") {
        o.receiver = Personality::Mtk;
      } else if (v == "ublox") {
        o.receiver = Personality::Ublox;
      } else if (v == "sirf") {
        o.receiver = Personality::Sirf;
      } else if (v == "nmea") {
        o.receiver = Personality::Nmea;
      } else {
        error = "--receiver wants mtk, ublox, sirf or nmea";
        return false;
      }
    } else if (a == "--talker") {
      if (!value(v)) return false;
      if (v == "GP") {
        o.talker = Talker::Gp;
      } else if (v == "GN") {
        o.talker = Talker::Gn;
      } else if (v == "both") {
        o.talker = Talker::Both;
      } else {
        error = "--talker wants GP, GN or both";
        return false;
      }
    } else if (a == "--baud") {
      if (!value(v)) return false;
      // ReadInt has to run first, since it fills n. The range alone would let 14400 through;
      // SpeedCode refuses it for want of a table entry. 0 is refused as well, as it means any
      // speed.
      if (!ReadInt(v, 1, 4000000, n) || !SpeedCode(n)) {
        error = "--baud wants a speed such as 4800, 9600 or 115200";
        return false;
      }
      o.baud = n;
    } else if (a == "--position") {
      if (!value(v)) return false;
      double lat = 0;
      double lon = 0;
      char tail = 0;
      // As with the times, %c rejects trailing text, so exactly two conversions must succeed. The
      // negated comparisons turn away "nan", which %lf reads.
      if (std::sscanf(v.c_str(), "%lf,%lf%c", &lat, &lon, &tail) != 2 || !(lat >= -90) ||
          !(lat <= 90) || !(lon >= -180) || !(lon <= 180)) {
        error = "--position wants LAT,LON in degrees";
        return false;
      }
      o.standLat = lat;
      o.standLon = lon;
    } else if (a == "--replug-link") {
      if (!value(o.replugLink)) return false;
    } else if (a == "--mute") {
      o.mute = true;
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
      // Help also returns false, but with error empty, unlike every other failure.
      error.clear();
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  // Combinations wait until all arguments are read, so the order of the options does not matter.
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
