// Instructions per sentence of the sentence processor with the real recording
// structures, counted by callgrind rather than timed, so the figure holds on a
// busy machine. Reads the whole input first and switches instrumentation on
// around the feed loop only; bench/callgrind.sh runs it and does the division.
//
// usage: engine_callgrind FILE.nmea | --synthetic
// Feeds every "$GP" line, as the receive thread does, and prints how many, and
// how many of them are the $GPRMC and $GPGGA sentences the engine works on;
// --synthetic is the 5 Hz drive of ordax-drivegen with its defaults.

#include <valgrind/callgrind.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivegen/drive.h"
#include "engine/nmea_time.h"
#include "engine/text.h"
#include "engine_rig.h"

namespace ordax {
namespace {

constexpr Integer kBias = -540;

struct Input {
  std::vector<std::string> lines;
  std::vector<Timestamp> now;  // PC time when each line arrives
};

// The PC clock follows the receiver's time of day on a fixed date, a day later
// each time the time of day steps back by more than half a day.
class PcTime {
 public:
  Timestamp Of(std::string_view line) {
    if (line.substr(0, 6) == "$GPRMC" || line.substr(0, 6) == "$GPGGA") {
      const NmeaLocalTime t = ReadNmeaLocalTime(FieldSplit(line)[1], kBias);
      const long long ms = ((t.Hour * 60LL + t.Min) * 60 + t.Sec) * 1000 + t.Millis;
      if (ms < lastMs_ - 43200000LL) ++days_;
      lastMs_ = ms;
    }
    return date_ + days_ + static_cast<Timestamp>(lastMs_) / kMsPerDay;
  }

 private:
  const Timestamp date_ = EncodeDate(2024, 5, 18);
  int days_ = 0;
  long long lastMs_ = 0;
};

bool ReadFile(const char* path, Input& in) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  PcTime pc;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.substr(0, 3) != "$GP") continue;
    in.now.push_back(pc.Of(line));
    in.lines.push_back(line);
  }
  return true;
}

void ReadSyntheticDrive(Input& in) {
  Drive drive{DriveOptions{}};
  PcTime pc;
  DriveFix fix;
  while (drive.Next(fix)) {
    for (const std::string* s : {&fix.rmc, &fix.gga}) {
      in.now.push_back(pc.Of(*s));
      in.lines.push_back(*s);
    }
  }
}

}  // namespace
}  // namespace ordax

int main(int argc, char** argv) {
  using namespace ordax;
  if (argc != 2) {
    std::cerr << "usage: engine_callgrind FILE.nmea | --synthetic\n";
    return 2;
  }
  Input in;
  if (std::string_view(argv[1]) == "--synthetic") {
    ReadSyntheticDrive(in);
  } else if (!ReadFile(argv[1], in)) {
    std::cerr << "engine_callgrind: cannot read " << argv[1] << "\n";
    return 1;
  }
  auto rig = std::make_unique<EngineRig>();

  CALLGRIND_START_INSTRUMENTATION;
  for (std::size_t i = 0; i < in.lines.size(); ++i) rig->Feed(in.lines[i], in.now[i]);
  CALLGRIND_STOP_INSTRUMENTATION;

  std::size_t fixSentences = 0;
  for (const std::string& line : in.lines) {
    if (line.starts_with("$GPRMC") || line.starts_with("$GPGGA")) ++fixSentences;
  }
  std::cout << "lines " << in.lines.size() << "\nsentences " << fixSentences << "\n";
  return 0;
}
