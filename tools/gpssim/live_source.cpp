/*
 * Supplies the fix for a given moment, either from the generated drive or from a standing
 * position. FixAt steps the drive forward and returns the drive's own sentences; without a drive,
 * or after its end, it formats the standing fix. The drive is not rewound, so elapsed times should
 * not decrease between calls.
 */
#include "live_source.h"

#include <cmath>

namespace ordax::gpssim {

std::string BodyOf(const std::string& sentence) {
  // Both marks are optional: "$GPGGA,1*5C" and "GPGGA,1" each give "GPGGA,1".
  std::size_t from = sentence.empty() || sentence[0] != '$' ? 0 : 1;
  const std::size_t star = sentence.find('*', from);
  return sentence.substr(from, star == std::string::npos ? std::string::npos : star - from);
}

LiveSource::LiveSource(const SimOptions& options, int64_t startUtcMs) : startUtcMs_(startUtcMs) {
  stand_.lat = options.standLat;
  stand_.lon = options.standLon;
  stand_.altitude = 52.4;
  if (options.drive) {
    DriveOptions d;
    const int64_t dayMs = 86400000;
    int64_t days = startUtcMs / dayMs;
    const int64_t ms = startUtcMs % dayMs;
    // The drive gets the receiver's own start date and time, because its ready-made sentences
    // carry their own clock.
    CivilFromDays(days, d.year, d.month, d.day);
    d.startHour = static_cast<int>(ms / 3600000);
    d.startMin = static_cast<int>(ms / 60000 % 60);
    d.startSec = static_cast<int>(ms / 1000 % 60);
    d.rateHz = 5;
    d.seed = options.seed;
    drive_ = std::make_unique<Drive>(d);
  }
}

SimFix LiveSource::FixAt(int64_t elapsedMs, std::string& rmc, std::string& gga) {
  SimFix fix = stand_;
  fix.utcMs = startUtcMs_ + elapsedMs;
  if (drive_ && !driveOver_) {
    // Move on to the drive's fix at this time (or the first one after it).
    while (!haveCurrent_ || std::llround(current_.elapsed * 1000) < elapsedMs) {
      DriveFix next;
      if (!drive_->Next(next)) {
        driveOver_ = true;
        break;
      }
      current_ = next;
      haveCurrent_ = true;
    }
    if (!driveOver_) {
      fix.valid = current_.valid;
      fix.lat = current_.lat;
      fix.lon = current_.lon;
      fix.speedKmh = current_.speedKmh;
      fix.course = current_.course;
      rmc = BodyOf(current_.rmc);
      gga = BodyOf(current_.gga);
      return fix;
    }
    // The drive is over: stand at its end from now on.
    stand_.lat = current_.lat;
    stand_.lon = current_.lon;
    // Copying stand_ again drops back to its zero speed and course while keeping the last
    // position.
    fix = stand_;
    fix.utcMs = startUtcMs_ + elapsedMs;
  }
  rmc = RmcBody(fix);
  gga = GgaBody(fix);
  return fix;
}

}  // namespace ordax::gpssim
