#pragma once

#include <vector>

#include "engine/rally_state.h"
#include "record/path_record.h"

namespace ordax {

// One record per GPS second of the whole day, preallocated; sampling allocates
// nothing.
struct DayTrack {
  static constexpr int kSize = kSecondsPerDay;
  static constexpr int kHalfDaySeconds = kSecondsPerDay / 2;

  DayTrack() : Records(kSize) {}

  std::vector<PathRecord> Records;
  Integer DayTrackCount = 0;
  Extended DayTrackPrevLat = 0;
  Extended DayTrackPrevLon = 0;
  // The GPS time of day of the last record, in whole seconds.
  int DayTrackLastSecond = 0;
  // The time-zone bias (minutes) of the first and the last record: records
  // keep local time, which steps at a change of offset while the day does not.
  Integer DayTrackFirstBias = 0;
  Integer DayTrackLastBias = 0;
};

// Records the current fix when it is valid, placed and on a second later than
// the last record's. The sentence processor offers it the first $GPRMC of each
// GPS second, so that a 5 Hz receiver gives the one on the whole second and a
// 1 Hz receiver whose epochs fall at .408 gives each.
void SampleDayTrack(const RallyData& s, DayTrack& track, Timestamp now);

}  // namespace ordax
