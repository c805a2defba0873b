#pragma once

#include <vector>

#include "engine/rally_state.h"

namespace ordax {

// The path of the stage or recce being driven: nine parallel arrays, allocated
// once. Entries 0 to PathCount - 1 (a rally-state field) are valid; callers
// empty the path by setting PathCount to 0.
struct PathBuffers {
  static constexpr int kSize = 36000;

  PathBuffers()
      : PathLat(kSize),
        PathLon(kSize),
        PathAlt(kSize),
        PathDate(kSize),
        PathTime(kSize),
        PathTrip(kSize),
        PathCourse(kSize),
        PathSpeed(kSize),
        PathSats(kSize) {}

  std::vector<Extended> PathLat;
  std::vector<Extended> PathLon;
  std::vector<Extended> PathAlt;
  std::vector<Timestamp> PathDate;
  std::vector<Extended> PathTime;
  std::vector<Extended> PathTrip;
  std::vector<Extended> PathCourse;
  std::vector<Extended> PathSpeed;
  std::vector<Integer> PathSats;
};

// Appends the current fix with SsTrip as its trip; `now` is the PC time.
void SampleSsPoint(RallyData& s, PathBuffers& p, Timestamp now);
// Appends the current fix with ReccTrip as its trip.
void SampleReccPoint(RallyData& s, PathBuffers& p, Timestamp now);
// Appends the interpolated finish point; on a full path it replaces the last point.
void AppendSsFinishPoint(RallyData& s, PathBuffers& p, Timestamp now);

}  // namespace ordax
