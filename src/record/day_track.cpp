#include "record/day_track.h"

#include <cmath>

#include "engine/cos_latitude.h"

namespace ordax {

void SampleDayTrack(const RallyData& s, DayTrack& track, Timestamp now) {
  if (track.DayTrackCount < 0) track.DayTrackCount = 0;
  if (track.DayTrackCount >= DayTrack::kSize) return;
  if (!s.FixValid) return;
  if (s.GpsLat == 0 && s.GpsLon == 0) return;

  // A second that is not later than the last record's (a receiver repeating a
  // second or stepping back) adds nothing, so the records stay in time order
  // and the day's budget is not spent twice. A time of day more than half a
  // day back is the next day, whatever the PC's date says about it.
  //
  // Order is judged on the day as it runs, not on the local clock: when summer
  // time ends, local time goes back an hour while the car drives on.
  const auto n = static_cast<std::size_t>(track.DayTrackCount);
  const Timestamp time = AtTimeOfDay(now, s.GpsHour, s.GpsMin, s.GpsSec, 0);
  const int second = (s.GpsHour * 60 + s.GpsMin) * 60 + s.GpsSec;
  const auto offsetDays = [&s](Integer fromBias) {
    return static_cast<Timestamp>(s.TimeZoneBias - fromBias) / kMinutesPerDay;
  };
  if (n > 0 && !(time + offsetDays(track.DayTrackLastBias) > track.Records[n - 1].Time) &&
      track.DayTrackLastSecond - second <= DayTrack::kHalfDaySeconds) {
    return;
  }
  PathRecord& r = track.Records[n];
  r.Time = time;
  if (n == 0) {
    track.DayTrackFirstBias = s.TimeZoneBias;
    r.ElapsedDays = 0;
    r.ElapsedSeconds = 0;
    r.Trip = 0;
  } else {
    r.ElapsedDays = r.Time - track.Records[0].Time + offsetDays(track.DayTrackFirstBias);
    r.ElapsedSeconds = static_cast<Extended>(r.ElapsedDays) * 3600 * 24;
    const Extended toRad = kPi / 180;
    const Extended dx =
        CosLatitude(s.GpsLat * toRad) * (s.GpsLon - track.DayTrackPrevLon) * toRad * s.EarthRadius;
    const Extended dy = (s.GpsLat - track.DayTrackPrevLat) * toRad * s.EarthRadius;
    r.Trip = track.Records[n - 1].Trip + std::sqrt(dx * dx + dy * dy) / 1000;
  }
  r.Lat = s.GpsLat;
  r.Lon = s.GpsLon;
  r.Alt = s.GpsAlt;
  r.Speed = s.GpsSpeed;
  r.Course = ReverseCourse(s.GpsHeading);
  r.Sats = s.GpsSats;
  track.DayTrackPrevLat = s.GpsLat;
  track.DayTrackPrevLon = s.GpsLon;
  track.DayTrackLastSecond = second;
  track.DayTrackLastBias = s.TimeZoneBias;
  track.DayTrackCount = static_cast<Integer>(n + 1);
}

}  // namespace ordax
