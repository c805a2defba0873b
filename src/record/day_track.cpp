#include "record/day_track.h"

#include <cmath>

#include "engine/cos_latitude.h"

namespace ordax {

void SampleDayTrack(const RallyData& s, DayTrack& track, Timestamp now) {
  if (track.DayTrackCount < 0) track.DayTrackCount = 0;
  if (track.DayTrackCount >= DayTrack::kSize) return;
  if (!s.FixValid) return;
  if (s.GpsLat == 0 && s.GpsLon == 0) return;
  // Only the sentence on the whole second, so a 5 Hz receiver gives one a second.
  if (s.GpsSecFrac > 0) return;

  const auto n = static_cast<std::size_t>(track.DayTrackCount);
  PathRecord& r = track.Records[n];
  r.Time = AtTimeOfDay(now, s.GpsHour, s.GpsMin, s.GpsSec, 0);
  if (n == 0) {
    r.ElapsedDays = 0;
    r.ElapsedSeconds = 0;
    r.Trip = 0;
  } else {
    r.ElapsedDays = r.Time - track.Records[0].Time;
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
  track.DayTrackCount = static_cast<Integer>(n + 1);
}

}  // namespace ordax
