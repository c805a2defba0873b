#include "display/stage_map.h"

#include "display/map_geometry.h"
#include "display/stage_map_drawing.h"

namespace ordax {

StageMap::StageMap(RallyState& state, const MarkRing& marks, const WayPoints& ways,
                   ReferencePath& ref, MapCanvas& canvas)
    : state_(state), marks_(marks), ways_(ways), ref_(ref), canvas_(canvas) {}

void StageMap::SetBoxSize(MapBox box, int width, int height) {
  sizes_[static_cast<std::size_t>(box)] = {width, height};
}

void StageMap::DrawStageMap(MapBox box) {
  {
    FixGuard lock(state_);
    snapshot_.Take(lock, marks_);
  }
  const Size size = sizes_[static_cast<std::size_t>(box)];
  const MapGeometry g = MapGeometry::Make(size.Width, size.Height, snapshot_, headUp_);
  SearchReference(ref_, g);
  BuildStageMap(snapshot_, g, ways_, ref_, buttonFace_, list_);
  canvas_.Paint(box, list_);
}

}  // namespace ordax
