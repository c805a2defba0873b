#pragma once

#include "display/map_draw_list.h"
#include "display/map_geometry.h"
#include "display/map_snapshot.h"
#include "record/mark_ring.h"
#include "record/reference_path.h"

namespace ordax {

// The stage map as a draw list, in painting order, later items covering
// earlier ones: the scale label, the waypoints in the near window with their
// names, the course arrow, the reference path from RefIndex on (the entries in
// the far window; SearchReference has run), the car, the recent track and the
// marks in the near window. Everything after the label has a pen 2 wide. The
// reference path is only read here.
void BuildStageMap(const MapSnapshot& s, const MapGeometry& g, const WayPoints& ways,
                   const ReferencePath& ref, Rgb buttonFace, MapDrawList& out);

// The stage map's step on the reference path, run before each drawing and
// apart from it: RefIndex moves on to the first entry from RefIndex on that
// lies in the far window. When none does, the car has left the reference and
// it is dropped for good (RefCount 0) until the next load. The search starts
// at RefIndex, so it stays short while the car follows the path. Returns
// whether a reference path remains to be drawn.
bool SearchReference(ReferencePath& ref, const MapGeometry& g);

}  // namespace ordax
