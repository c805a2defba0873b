// ordax-drivegen: prints the NMEA of the built-in synthetic drive.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drivegen/drive.h"

namespace {

// Wrong options and help both print this text: Usage() sends it to stderr, --help to stdout.
constexpr const char* kUsage =
    "usage: ordax-drivegen [--date YYYY-MM-DD] [--start HH:MM:SS] [--rate 1|5]\n"
    "                      [--seed N] [--output FILE] [--info]\n"
    "Prints the RMC and GGA sentences of a synthetic drive (liaison, special stage,\n"
    "liaison) with CR LF line ends, to stdout or FILE. The start time is UTC.\n"
    "Defaults: --date 2024-05-18 --start 00:30:00 --rate 5 --seed 1.\n"
    "--info prints the stage start and finish (UTC), its length and the loss of fix\n"
    "instead of the sentences.\n";

// The end pointer must reach the end of the text, so "12x" is refused although 12 has by then been
// stored in `out`. An empty text, a leading "+" or a number too big for int fails as well.
bool ReadInt(std::string_view text, int& out) {
  const auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Splits "a<sep>b<sep>c" into three whole numbers.
bool ReadTriple(std::string_view text, char sep, int& a, int& b, int& c) {
  // For "2024-05-18" the separators are found at 4 and 7, giving 2024, 5 and 18. A further
  // separator stays in the third part and makes ReadInt refuse it. Ranges are not checked here.
  const std::size_t p1 = text.find(sep);
  if (p1 == std::string_view::npos) return false;
  const std::size_t p2 = text.find(sep, p1 + 1);
  if (p2 == std::string_view::npos) return false;
  return ReadInt(text.substr(0, p1), a) && ReadInt(text.substr(p1 + 1, p2 - p1 - 1), b) &&
         ReadInt(text.substr(p2 + 1), c);
}

// Rounding to whole milliseconds comes first, so the fields cannot disagree: 2629.773 becomes
// 2629773 ms and prints as 00:43:49.773. A time that rounds up to 86400000 ms shows as
// 00:00:00.000, because the hours are taken modulo 24.
std::string ClockText(double secondsOfDay) {
  const long long ms = std::llround(secondsOfDay * 1000);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%03lld", ms / 3600000 % 24, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  return buf;
}

// Returns the exit status 2, so that main can end with `return Usage(...)`. A null message prints
// the usage text alone.
int Usage(const char* message) {
  if (message != nullptr) std::cerr << "ordax-drivegen: " << message << "\n";
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  ordax::DriveOptions opt;
  std::string output;
  bool info = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves `i` on to the option's value, so the loop does not see it as an option. It takes the
    // next argument whatever it looks like, and gives null when there is none.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--info") {
      info = true;
    } else if (arg == "--date") {
      const char* v = value();
      // ReadTriple takes parts of any width; the length test is what refuses "2024-5-18", with its
      // nine characters. Whether the date exists is left to the Drive constructor.
      if (v == nullptr || std::strlen(v) != 10 ||
          !ReadTriple(v, '-', opt.year, opt.month, opt.day)) {
        return Usage("--date wants YYYY-MM-DD");
      }
    } else if (arg == "--start") {
      const char* v = value();
      if (v == nullptr || std::strlen(v) != 8 ||
          !ReadTriple(v, ':', opt.startHour, opt.startMin, opt.startSec)) {
        return Usage("--start wants HH:MM:SS");
      }
    } else if (arg == "--rate") {
      const char* v = value();
      if (v == nullptr || !ReadInt(v, opt.rateHz)) return Usage("--rate wants 1 or 5");
    } else if (arg == "--seed") {
      const char* v = value();
      // A missing value becomes an empty view, so one test below covers both a missing and an
      // empty one. The seed is unsigned, so "-1" is refused too.
      const std::string_view t = v != nullptr ? v : "";
      const auto res = std::from_chars(t.data(), t.data() + t.size(), opt.seed);
      if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) {
        return Usage("--seed wants a whole number");
      }
    } else if (arg == "--output" || arg == "-o") {
      const char* v = value();
      if (v == nullptr) return Usage("--output wants a file name");
      output = v;
    } else {
      return Usage(("unknown argument: " + std::string(arg)).c_str());
    }
  }

  try {
    // Built before the file is opened, so options that the constructor rejects leave an existing
    // output file untouched.
    ordax::Drive drive(opt);
    std::ofstream file;
    if (!output.empty()) {
      // Binary mode keeps the CR LF written below from being changed on platforms that translate
      // line ends.
      file.open(output, std::ios::binary | std::ios::trunc);
      if (!file) {
        std::cerr << "ordax-drivegen: cannot write " << output << ": " << std::strerror(errno)
                  << "\n";
        return 1;
      }
    }
    std::ostream& out = output.empty() ? std::cout : file;
    if (info) {
      out << "StageStartUtc=" << ClockText(drive.StageStartUtc()) << "\n"
          << "StageFinishUtc=" << ClockText(drive.StageFinishUtc()) << "\n"
          << "StageStartOffset=" << drive.StageStartOffset() << "\n"
          << "StageFinishOffset=" << drive.StageFinishOffset() << "\n"
          << "StageLengthKm=" << drive.StageLengthKm() << "\n"
          << "RouteLengthKm=" << drive.RouteLengthKm() << "\n"
          << "FixLossStartOffset=" << drive.FixLossStartOffset() << "\n"
          << "FixLossEndOffset=" << drive.FixLossEndOffset() << "\n"
          << "DurationSeconds=" << drive.DurationSeconds() << "\n";
    } else {
      ordax::DriveFix fix;
      while (drive.Next(fix)) out << fix.rmc << "\r\n" << fix.gga << "\r\n";
    }
    // Buffered text may fail only when it is written out, so the flush has to come before the
    // stream is tested.
    out.flush();
    if (!out) {
      std::cerr << "ordax-drivegen: write failed\n";
      return 1;
    }
  } catch (const std::invalid_argument& e) {
    return Usage(e.what());
  }
  return 0;
}
