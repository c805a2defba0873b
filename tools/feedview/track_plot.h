#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "files/track_feed_block.h"

namespace ordax {

struct PlotPoint {
  double X = 0;
  double Y = 0;
};

// A stretch of the track driven in one phase, in pixels.
struct PlotRun {
  int32_t Phase = 0;
  std::vector<PlotPoint> Points;
};

// The track fitted into a `width` x `height` picture with `margin` pixels all
// round, north up, east scaled by the cosine of the middle latitude so that
// the shape is true, and centred. It is cut into runs of one phase; each run
// after the first starts at the point where the one before ended, so the line
// has no gaps. Records with a position no drive gives are left out.
std::vector<PlotRun> PlotTrack(const std::deque<FeedRecord>& track, double width, double height,
                               double margin);

}  // namespace ordax
