#include "record/mark_ring.h"

namespace ordax {

void MarkRing::AddMark(Extended lat, Extended lon) {
  if (MarkRingNext < 0 || MarkRingNext >= kSize) MarkRingNext = 0;
  // The slot is written before the counters move, so a reader never sees a
  // counted slot half filled.
  MarkRingLat[static_cast<std::size_t>(MarkRingNext)] = lat;
  MarkRingLon[static_cast<std::size_t>(MarkRingNext)] = lon;
  if (MarkRingCount < kSize) ++MarkRingCount;
  MarkRingNext = (MarkRingNext + 1) % kSize;
}

}  // namespace ordax
