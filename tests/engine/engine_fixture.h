#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/sentence_processor.h"
#include "engine/text.h"
#include "record/recording.h"

namespace ordax::testing {

inline std::string Checksummed(const std::string& body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

// "ddmm.mmmmmm" of an unsigned coordinate.
inline std::string NmeaCoord(long double deg, int degreeDigits) {
  const long double a = std::fabs(deg);
  const int d = static_cast<int>(a);
  const long double minutes = (a - d) * 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d%012.9Lf", degreeDigits, d, minutes);
  return buf;
}

// A $GPRMC at a time of day given in seconds (UTC), position in signed degrees.
inline std::string Rmc(double utcSeconds, long double lat, long double lon, double knots = 0,
                       double course = 0, const char* status = "A") {
  const int ms = static_cast<int>(std::lround(utcSeconds * 1000)) % 86400000;
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d.%03d", ms / 3600000, ms / 60000 % 60,
                ms / 1000 % 60, ms % 1000);
  char rest[64];
  std::snprintf(rest, sizeof rest, ",%.2f,%.1f,200511,,,A", knots, course);
  return Checksummed(std::string("GPRMC,") + time + "," + status + "," + NmeaCoord(lat, 2) +
                     (lat < 0 ? ",S," : ",N,") + NmeaCoord(lon, 3) + (lon < 0 ? ",W" : ",E") +
                     rest);
}

// One engine with its recording structures and a hand-driven PC clock. The PC
// date is 2011-05-20 and the time zone bias 0 unless a test says otherwise, so
// that the GPS time of day and the PC time of day agree.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest()
      : log("https://maps.example"),
        recording(log, marks, path, day),
        clock(EncodeDate(2011, 5, 20), 0),
        engine(state, clock, recording, "https://maps.example") {
    state.TimeZoneBias = 0;
  }

  Timestamp At(double secondsOfDay) const { return EncodeDate(2011, 5, 20) + secondsOfDay / 86400; }

  void Feed(const std::string& line, Timestamp now) {
    clock.Set(now);
    engine.ProcessSentence(line);
  }
  // A fix at PC time = GPS time `t` seconds of day.
  void FixAt(double t, long double lat, long double lon, double knots = 30, double course = 90,
             const char* status = "A") {
    Feed(Rmc(t, lat, lon, knots, course, status), At(t));
  }

  RallyState state;
  EventLog log;
  MarkRing marks;
  PathBuffers path;
  DayTrack day;
  Recording recording;
  ManualClock clock;
  SentenceProcessor engine;
};

// Degrees of latitude for a northward distance in km on this engine's sphere.
inline long double KmToLatDeg(long double km) {
  return km * 1000 / 6367444.5L * 180 / 3.1415926535897932385L;
}

}  // namespace ordax::testing
