/*
 * Loads an NMEA capture into a list of sentence bodies with due times, then hands them out in
 * order as time passes. Load derives the due times from a running clock that only RMC times
 * advance; TakeDue moves a cursor through the list and NextDueMs looks at the line under it.
 */
#include "replay_source.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace ordax::gpssim {

namespace {

// Seconds of the day of an RMC's time field, or -1.
double RmcSeconds(const std::string& body) {
  const std::size_t comma = body.find(',');
  if (comma == std::string::npos || body.size() < comma + 7) return -1;
  const std::string t = body.substr(comma + 1, body.find(',', comma + 1) - comma - 1);
  // An RMC sent before the time is known has an empty field here even though the body is long
  // enough.
  if (t.size() < 6) return -1;
  for (int k = 0; k < 6; ++k) {
    if (t[k] < '0' || t[k] > '9') return -1;
  }
  const double hh = (t[0] - '0') * 10 + (t[1] - '0');
  const double mm = (t[2] - '0') * 10 + (t[3] - '0');
  // Reading from the seconds digits on keeps a fraction: 123519.50 gives 43200 + 2100 + 19.5 =
  // 45319.5.
  const double ss = std::atof(t.c_str() + 4);
  return hh * 3600 + mm * 60 + ss;
}

}  // namespace

bool ReplaySource::Load(const std::string& path, bool fast, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  lines_.clear();
  next_ = 0;
  std::string raw;
  int64_t due = 0;
  double lastRmc = -1;
  while (std::getline(in, raw)) {
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == '\n')) raw.pop_back();
    const std::size_t dollar = raw.find('$');
    if (dollar == std::string::npos) continue;
    std::string body = raw.substr(dollar + 1);
    const std::size_t star = body.rfind('*');
    if (star != std::string::npos) body.resize(star);
    if (body.empty()) continue;
    if (!fast && body.size() > 5 && body.compare(2, 3, "RMC") == 0) {
      const double t = RmcSeconds(body);
      if (t >= 0 && lastRmc >= 0) {
        double step = t - lastRmc;
        // From 23:59:59 to 00:00:00 the step is -86399, which becomes 1.
        if (step < -43200) step += 86400;  // over UTC midnight
        if (step <= 0 || step > 300) step = 1;
        due += std::llround(step * 1000);
      }
      if (t >= 0) lastRmc = t;
    }
    lines_.push_back({std::move(body), fast ? 0 : due});
  }
  if (lines_.empty()) {
    error = path + " holds no NMEA lines";
    return false;
  }
  return true;
}

void ReplaySource::TakeDue(int64_t elapsedMs, std::size_t limit, std::vector<std::string>& bodies) {
  // Due times never decrease along the list, so the first line not yet due ends the search.
  while (next_ < lines_.size() && lines_[next_].dueMs <= elapsedMs && limit-- > 0) {
    bodies.push_back(lines_[next_].body);
    ++next_;
  }
}

int64_t ReplaySource::NextDueMs() const {
  return next_ < lines_.size() ? lines_[next_].dueMs : -1;
}

}  // namespace ordax::gpssim
