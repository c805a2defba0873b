#pragma once

#include <vector>

#include "engine/rally_state.h"
#include "record/path_record.h"

namespace ordax {

// One record per GPS second of the whole day, preallocated; sampling allocates
// nothing.
struct DayTrack {
  static constexpr int kSize = kSecondsPerDay;

  DayTrack() : Records(kSize) {}

  std::vector<PathRecord> Records;
  Integer DayTrackCount = 0;
  Extended DayTrackPrevLat = 0;
  Extended DayTrackPrevLon = 0;
};

// Records the current fix when it is valid, placed and on a whole second.
void SampleDayTrack(const RallyData& s, DayTrack& track, Timestamp now);

}  // namespace ordax
