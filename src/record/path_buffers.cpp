/*
 * Appends points to the parallel path arrays through one shared routine; the callers differ only
 * in the position, time and trip they pass. The other values come from the current fix.
 */
#include "record/path_buffers.h"

#include "record/path_record.h"

namespace ordax {

namespace {

void StorePoint(RallyData& s, PathBuffers& p, Timestamp now, Extended lat, Extended lon,
                Extended time, Extended trip) {
  if (s.PathCount < 0) s.PathCount = 0;
  if (s.PathCount >= PathBuffers::kSize) return;
  const auto i = static_cast<std::size_t>(s.PathCount);
  p.PathLat[i] = lat;
  p.PathLon[i] = lon;
  p.PathAlt[i] = s.GpsAlt;
  // The date comes from the PC clock, while the time of day is the one passed in.
  p.PathDate[i] = DateOf(now);
  p.PathTime[i] = time;
  p.PathTrip[i] = trip;
  p.PathCourse[i] = ReverseCourse(s.GpsHeading);
  p.PathSpeed[i] = s.GpsSpeed;
  p.PathSats[i] = s.GpsSats;
  // Counted last, once all nine arrays hold the point.
  s.PathCount = static_cast<Integer>(i + 1);
}

}  // namespace

void SampleSsPoint(RallyData& s, PathBuffers& p, Timestamp now) {
  StorePoint(s, p, now, s.GpsLat, s.GpsLon, s.GpsTime, s.SsTrip);
}

void SampleReccPoint(RallyData& s, PathBuffers& p, Timestamp now) {
  StorePoint(s, p, now, s.GpsLat, s.GpsLon, s.GpsTime, s.ReccTrip);
}

void AppendSsFinishPoint(RallyData& s, PathBuffers& p, Timestamp now) {
  // A full path goes from 36000 to 35999, so the finish overwrites entry 35999 and the count
  // returns to 36000.
  if (s.PathCount >= PathBuffers::kSize) s.PathCount = PathBuffers::kSize - 1;
  StorePoint(s, p, now, s.SsFinLat, s.SsFinLon, s.SsFinTime, s.SsTrip);
}

}  // namespace ordax
