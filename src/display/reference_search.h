#pragma once

#include <algorithm>
#include <cstddef>

#include "display/map_geometry.h"
#include "record/reference_path.h"

namespace ordax {

// The stage map's step on the reference path, run before each drawing and
// apart from it: RefIndex moves on to the first entry from RefIndex on that
// lies in the far window. When none does, the car has left the reference and
// it is dropped for good (RefCount 0) until the next load. The search starts
// at RefIndex, so it stays short while the car follows the path. Returns
// whether a reference path remains to be drawn.
bool SearchReference(ReferencePath& ref, const MapGeometry& g);

// Whether the run of entries that holds entry k may have one in the far window.
inline bool RunMeetsFar(const ReferencePath& ref, const MapGeometry& g, std::size_t k) {
  const ReferencePath::Bounds& b = ref.RunBounds(k / ReferencePath::kRun);
  return g.FarMeets(b.LatLo, b.LatHi, b.LonLo, b.LonHi);
}
// The end of the run that holds entry k, at most `count`.
inline std::size_t RunEnd(std::size_t k, std::size_t count) {
  return std::min(count, (k / ReferencePath::kRun + 1) * ReferencePath::kRun);
}

}  // namespace ordax
