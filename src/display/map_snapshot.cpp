/*
 * Copies the map's inputs out of the locked state and unrolls the ring of recent positions into a
 * newest-first list.
 */
#include "display/map_snapshot.h"

#include <algorithm>

namespace ordax {

void MapSnapshot::Take(const FixGuard& lock, const MarkRing& marks) {
  const RallyState& s = lock.State();
  StageMapScale = s.StageMapScale;
  EarthRadius = s.EarthRadius;
  GpsLat = s.GpsLat;
  GpsLon = s.GpsLon;
  GpsHeading = s.GpsHeading;

  constexpr int n = RallyData::kRecentPosSize;
  TrackCount = std::clamp<int>(s.RecentPosCount, 0, n);
  // The newest entry sits just before the slot the next one goes to.
  int slot = static_cast<int>((static_cast<long long>(s.RecentPosIndex) % n + n - 1) % n);
  for (int i = 0; i < TrackCount; ++i) {
    Track[static_cast<std::size_t>(i)] = s.RecentPos[static_cast<std::size_t>(slot)];
    // Steps back through the ring; adding n first sends slot 0 to n - 1 instead of -1.
    slot = (slot + n - 1) % n;
  }

  // Slots from MarkCount on keep older values, so readers must stop at the count.
  MarkCount = std::clamp<int>(marks.MarkRingCount, 0, MarkRing::kSize);
  for (int i = 0; i < MarkCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Marks[k] = {marks.MarkRingLat[k], marks.MarkRingLon[k]};
  }
}

}  // namespace ordax
