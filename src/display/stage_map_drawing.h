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

}  // namespace ordax
