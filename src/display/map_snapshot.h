#pragma once

#include <array>

#include "engine/rally_state.h"
#include "record/mark_ring.h"

namespace ordax {

// What the stage map reads of the shared state, copied under FixLock so that
// the drawing runs after the lock is released: the sentence processor adds to
// the recent track and to the marks ring on the receive thread.
struct MapSnapshot {
  Extended StageMapScale = 500;
  Extended EarthRadius = 6367444.5L;
  Extended GpsLat = 0;
  Extended GpsLon = 0;
  Extended GpsHeading = 0;
  // The recent track, newest first: Track[0] is the centre of the map.
  std::array<RallyData::LatLon, RallyData::kRecentPosSize> Track{};
  int TrackCount = 0;
  std::array<RallyData::LatLon, MarkRing::kSize> Marks{};
  int MarkCount = 0;

  // Copies the fields, the filled ring slots and the filled mark slots. Counts
  // and the ring index out of their ranges are brought back into them.
  void Take(const FixGuard& lock, const MarkRing& marks);
};

}  // namespace ordax
