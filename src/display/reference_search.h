#pragma once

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

}  // namespace ordax
