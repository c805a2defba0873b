#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "drivegen/drive.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "replay/replay_app.h"
#include "support/scratch_folder.h"

namespace ordax::testing {

inline std::string Sentence(std::string_view body) {
  return "$" + std::string(body) + "*" + NmeaChecksum(body);
}

// An RMC at `utc` ("hhmmss.sss") at `lat` N, `lon` E moving at `knots`.
inline std::string Rmc(std::string_view utc, long double lat, long double lon,
                       long double knots = 20, std::string_view status = "A") {
  auto coord = [](long double deg, int width) {
    const long long whole = static_cast<long long>(deg);
    return Format("%.*d", width, whole) +
           Format("%.6f", (deg - static_cast<long double>(whole)) * 60 + 100).substr(1);
  };
  return Sentence(Format("GPRMC,%s,%s,%s,N,%s,E,%.2f,90.00,180524,,,A", utc, status, coord(lat, 2),
                         coord(lon, 3), knots));
}

inline std::string Gga(std::string_view utc, long double alt = 100) {
  return Sentence(Format("GPGGA,%s,3500.0000,N,13600.0000,E,1,08,0.9,%.1f,M,38.3,M,,", utc, alt));
}

// The scratch folder of this test process, ending with "/": ctest runs every
// test as its own process, so one a process serves them all. It is removed
// when the process ends.
inline const std::string& TestTempDir() {
  static const test::ScratchFolder folder;
  return folder.Path();
}

// Writes `lines` (joined with `eol`) to a file in the test's own folder.
inline std::string WriteTemp(std::string_view name, const std::vector<std::string>& lines,
                             std::string_view eol = "\r\n") {
  const std::string path = TestTempDir() + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << eol;
  return path;
}

// One run of ordax-replay: its exit status, what it printed, and the printed
// Name=value lines and log taken apart.
struct Outcome {
  int status = -1;
  std::string out, err;
  std::map<std::string, std::string> values;  // Name=value lines before "--- log"
  std::vector<std::string> log;

  const std::string& operator[](const std::string& name) const {
    static const std::string kMissing = "<missing>";
    auto it = values.find(name);
    return it == values.end() ? kMissing : it->second;
  }
  long double Number(const std::string& name) const { return std::stold((*this)[name]); }
};

inline Outcome RunWith(std::vector<std::string> args, Clock* pc = nullptr) {
  ManualClock fallback(EncodeDateTime({2030, 1, 2, 3, 4, 5, 0}), -60);
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  Outcome r;
  r.status = RunReplay(views, out, err, pc != nullptr ? *pc : fallback);
  r.out = out.str();
  r.err = err.str();
  std::istringstream lines(r.out);
  std::string line;
  bool inLog = false;
  while (std::getline(lines, line)) {
    if (inLog) {
      r.log.push_back(line);
    } else if (line == "--- log") {
      inLog = true;
    } else if (const auto eq = line.find('='); eq != std::string::npos && line[2] != ':') {
      r.values[line.substr(0, eq)] = line.substr(eq + 1);
    }
  }
  return r;
}

}  // namespace ordax::testing
