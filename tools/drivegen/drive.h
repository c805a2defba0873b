#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ordax {

// A built-in synthetic rally drive, as an MTK receiver would report it: RMC and
// GGA per fix, "hhmmss.sss" times, ddmmyy dates, correct checksums.
//
// The drive, in seconds after the start time (the same at 1 Hz and 5 Hz, since
// the motion is an exact function of time and fixes only sample it):
//
//   0 .. 40        standing at the start (a slow drift of up to a metre)
//   40 .. 293.2    liaison 1, 3.400 km: 1.5 km at up to 50 km/h, a 20 s stop at
//                  a junction (153.2 .. 173.2), 1.9 km at up to 60 km/h
//   293.2 .. 600   waiting at the stage start line (drift)
//   600            standing start of the special stage (kStageStartOffset); with
//                  a start time on a whole minute this is a whole minute too
//   600 .. 829.773 the special stage, 5.600 km along the road (kStageLengthKm), up
//                  to 120 km/h with corners at 60 and 50 km/h; the fix is lost
//                  (status "V", empty position) from 718.395 to 724.941, 2.6 to
//                  2.8 km into the stage, on a straight, so the one straight step
//                  across the gap loses no distance
//   829.773        flying finish at 100 km/h (StageFinishOffset()); the stop
//                  control is 250 m further on (reached at 843.4)
//   903.6 .. 1144  liaison 2, 3.250 km with a 15 s stop at 1023.8
//   1174           the last fix (DurationSeconds()); 12.500 km of road in all
//
// With the defaults below (2024-05-18, 00:30:00 UTC, that is 09:30:00 at UTC+9)
// the stage starts at 00:40:00.000 UTC and finishes at 00:43:49.773 UTC.
// Standing drift adds about 20 m to a fix-to-fix sum over the whole drive.
//
// The place is in the northern and eastern hemispheres (35.3 N, 137.1 E). The
// same options give the same sentences: no global random state, and numbers are
// formatted without the locale, so a Qt program using the library is safe too.
struct DriveOptions {
  int year = 2024;
  int month = 5;
  int day = 18;
  int startHour = 0;  // UTC
  int startMin = 30;
  int startSec = 0;
  int rateHz = 5;  // 1 or 5
  uint32_t seed = 1;
};

struct DriveFix {
  double utcSecondsOfDay = 0;  // 0 <= x < 86400; wraps at UTC midnight
  double elapsed = 0;          // seconds since the start of the drive
  std::string rmc, gga;        // whole sentences with "*hh", no line end
  bool valid = false;          // RMC status "A"
  double lat = 0, lon = 0;     // true position (degrees, north and east positive)
  double speedKmh = 0;         // true speed
  double course = 0;           // true course, degrees clockwise from north
  double routeKm = 0;          // distance along the road since the start
};

class Drive {
 public:
  static constexpr double kStageStartOffset = 600;
  static constexpr double kStageLengthKm = 5.6;

  // Throws std::invalid_argument for a date or time that does not exist or a
  // rate other than 1 or 5.
  explicit Drive(const DriveOptions& options);

  // The next fix in time order; false after the last one.
  bool Next(DriveFix& out);
  // Starts again from the first fix (same sentences as before).
  void Rewind();

  double StageLengthKm() const { return kStageLengthKm; }
  double RouteLengthKm() const;
  // Seconds after the start of the drive.
  double StageStartOffset() const { return kStageStartOffset; }
  double StageFinishOffset() const { return stageFinishOffset_; }
  double FixLossStartOffset() const { return lossStartOffset_; }
  double FixLossEndOffset() const { return lossEndOffset_; }
  double DurationSeconds() const { return duration_; }
  // The same as UTC seconds of the day (wrapped at midnight).
  double StageStartUtc() const { return UtcOf(kStageStartOffset); }
  double StageFinishUtc() const { return UtcOf(stageFinishOffset_); }

  // One motion phase: constant acceleration for `duration` seconds.
  struct Phase {
    double t0, duration, s0, v0, a;
  };
  // A point of the road every metre: position and heading of the tangent.
  struct RoadPoint {
    double lat, lon, heading;
  };

 private:
  double UtcOf(double offset) const;
  void MotionAt(double t, double& s, double& v) const;
  double TimeAtDistance(double s) const;
  RoadPoint RoadAt(double s) const;
  void NoiseAt(double t, double& north, double& east) const;

  DriveOptions opt_;
  int32_t startDay_ = 0;  // days since 1970-01-01 of the start date
  int64_t startMs_ = 0;   // UTC milliseconds of the start time
  int64_t stepMs_ = 200;
  int64_t index_ = 0;
  std::vector<Phase> phases_;
  std::vector<RoadPoint> road_;
  // Standing intervals [from, to) in seconds, where the position drifts.
  std::vector<std::pair<double, double>> stands_;
  double duration_ = 0;
  double stageFinishOffset_ = 0;
  double lossStartOffset_ = 0;
  double lossEndOffset_ = 0;
  double noisePhase_[4] = {};
  double noisePeriod_[4] = {};
};

// XOR of the bytes between "$" and "*" as two upper-case hex digits; `body` is
// that part of the sentence.
std::string NmeaChecksum(std::string_view body);

}  // namespace ordax
