#include "files/path_record_check.h"

namespace ordax {

namespace {

// Bounds wide enough for any real drive and narrow enough that every value
// prints in a few characters. A comparison with a NaN is false, so a value
// that is not finite falls outside.
bool Within(Extended v, Extended low, Extended high) {
  return v >= low && v <= high;
}

constexpr Extended kMaxLat = 90;
constexpr Extended kMaxLon = 180;
constexpr double kLastDay = 2958465;        // 9999-12-31, days since 1899-12-30
constexpr double kLongestSpanDays = 3653;   // ten years in one file
constexpr Extended kAltitudeLow = -20000;   // metres
constexpr Extended kAltitudeHigh = 100000;  // metres
constexpr Extended kFastestKmh = 2000;
constexpr Extended kCourseLimit = 720;  // degrees either way
constexpr Extended kLongestTripKm = 1000000;

}  // namespace

bool PlausiblePosition(Extended lat, Extended lon) {
  return PlausibleLatitude(lat) && PlausibleLongitude(lon);
}

bool PlausibleLatitude(Extended lat) {
  return Within(lat, -kMaxLat, kMaxLat);
}

bool PlausibleLongitude(Extended lon) {
  return Within(lon, -kMaxLon, kMaxLon);
}

bool PlausibleSpeed(Extended kmh) {
  return Within(kmh, 0, kFastestKmh);
}

unsigned ImplausibleFields(const PathRecord& r) {
  unsigned bad = 0;
  if (!(r.Time >= 0 && r.Time < kLastDay + 1)) bad |= kRecordTime;
  if (!Within(r.ElapsedDays, -kLongestSpanDays, kLongestSpanDays)) bad |= kRecordElapsedDays;
  if (!Within(r.ElapsedSeconds, -kLongestSpanDays * kSecondsPerDay,
              kLongestSpanDays * kSecondsPerDay)) {
    bad |= kRecordElapsedSeconds;
  }
  if (!PlausibleLatitude(r.Lat)) bad |= kRecordLat;
  if (!PlausibleLongitude(r.Lon)) bad |= kRecordLon;
  if (!Within(r.Alt, kAltitudeLow, kAltitudeHigh)) bad |= kRecordAlt;
  if (!PlausibleSpeed(r.Speed)) bad |= kRecordSpeed;
  if (!Within(r.Course, -kCourseLimit, kCourseLimit)) bad |= kRecordCourse;
  if (!Within(r.Trip, -kLongestTripKm, kLongestTripKm)) bad |= kRecordTrip;
  return bad;
}

}  // namespace ordax
