// Instructions per sentence of the sentence processor with the real recording
// structures, counted by callgrind rather than timed, so the figure holds on a
// busy machine. Reads the whole input first and switches instrumentation on
// around the feed loop only; bench/callgrind.sh runs it and does the division.
//
// usage: engine_callgrind [--talker XX] FILE.nmea | --synthetic
// Feeds every line of a GNSS talker, as the receive thread does, and prints how
// many, and how many of them are the RMC and GGA sentences the engine works
// on; --synthetic is the 5 Hz drive of ordax-drivegen with its defaults.
// --talker puts XX ("GN", ...) in place of every "$GP" line's talker, with the
// checksum made to fit, so that one input measures both.

#include <valgrind/callgrind.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drivegen/drive.h"
#include "engine/nmea_checksum.h"
#include "engine/nmea_line.h"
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
    if (FixSentenceOf(line) != FixSentence::None) {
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

// A "$GP" line under `talker`, its checksum made to fit; others as they are.
std::string WithTalker(std::string line, std::string_view talker) {
  if (talker.size() != 2 || !line.starts_with("$GP")) return line;
  line.replace(1, 2, talker);
  const std::size_t star = line.rfind('*');
  if (star != std::string::npos && line.size() - star == 3) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const uint8_t sum = NmeaXor(std::string_view(line).substr(1, star - 1));
    line[star + 1] = kHex[sum >> 4];
    line[star + 2] = kHex[sum & 0xF];
  }
  return line;
}

bool ReadFile(const char* path, std::string_view talker, Input& in) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  PcTime pc;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = WithTalker(std::move(line), talker);
    if (!IsGnssLine(line)) continue;
    in.now.push_back(pc.Of(line));
    in.lines.push_back(line);
  }
  return true;
}

void ReadSyntheticDrive(std::string_view talker, Input& in) {
  Drive drive{DriveOptions{}};
  PcTime pc;
  DriveFix fix;
  while (drive.Next(fix)) {
    for (const std::string* s : {&fix.rmc, &fix.gga}) {
      std::string line = WithTalker(*s, talker);
      in.now.push_back(pc.Of(line));
      in.lines.push_back(std::move(line));
    }
  }
}

}  // namespace
}  // namespace ordax

int main(int argc, char** argv) {
  using namespace ordax;
  std::string_view talker;
  if (argc == 4 && std::string_view(argv[1]) == "--talker") {
    talker = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc != 2 || (!talker.empty() && talker.size() != 2)) {
    std::cerr << "usage: engine_callgrind [--talker XX] FILE.nmea | --synthetic\n";
    return 2;
  }
  Input in;
  if (std::string_view(argv[1]) == "--synthetic") {
    ReadSyntheticDrive(talker, in);
  } else if (!ReadFile(argv[1], talker, in)) {
    std::cerr << "engine_callgrind: cannot read " << argv[1] << "\n";
    return 1;
  }
  auto rig = std::make_unique<EngineRig>();

  CALLGRIND_START_INSTRUMENTATION;
  for (std::size_t i = 0; i < in.lines.size(); ++i) rig->Feed(in.lines[i], in.now[i]);
  CALLGRIND_STOP_INSTRUMENTATION;

  std::size_t fixSentences = 0;
  for (const std::string& line : in.lines) {
    if (FixSentenceOf(line) != FixSentence::None) ++fixSentences;
  }
  std::cout << "lines " << in.lines.size() << "\nsentences " << fixSentences << "\n";
  return 0;
}
