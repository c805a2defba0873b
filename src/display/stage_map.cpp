/*
 * Turns a snapshot of the shared state into a draw list for one box and paints it. Both boxes
 * share snapshot_ and list_, so Take must come before the Draw it is meant for, while shown_ keeps
 * each box's last list.
 */
#include "display/stage_map.h"

#include <utility>

#include "display/map_geometry.h"
#include "display/stage_map_drawing.h"

namespace ordax {

StageMap::StageMap(RallyState& state, const MarkRing& marks, const WayPoints& ways,
                   ReferencePath& ref, MapCanvas* canvas)
    : state_(state), marks_(marks), ways_(ways), ref_(ref), canvas_(canvas) {}

void StageMap::SetCanvas(MapCanvas* canvas) {
  canvas_ = canvas;
  // Empty lists make Draw paint on the new canvas even a map unchanged since the old one.
  for (MapDrawList& shown : shown_) shown = MapDrawList{};
}

void StageMap::SetBoxSize(MapBox box, int width, int height) {
  sizes_[static_cast<std::size_t>(box)] = {width, height};
}

void StageMap::Take(const FixGuard& lock, MapBox) {
  snapshot_.Take(lock, marks_);
}

void StageMap::Build(MapBox box) {
  const Size size = sizes_[static_cast<std::size_t>(box)];
  const MapGeometry g = MapGeometry::Make(size.Width, size.Height, snapshot_, headUp_);
  // Comes before the build, which is handed the path that this call may advance or drop.
  SearchReference(ref_, g);
  BuildStageMap(snapshot_, g, ways_, ref_, buttonFace_, list_);
}

void StageMap::Paint(MapBox box) {
  MapDrawList& shown = shown_[static_cast<std::size_t>(box)];
  // The new list becomes what the box shows; the old one's storage is reused
  // by the next build.
  std::swap(shown, list_);
  if (canvas_ != nullptr) canvas_->Paint(box, shown);
}

void StageMap::Draw(MapBox box) {
  Build(box);
  if (list_ == shown_[static_cast<std::size_t>(box)]) return;
  Paint(box);
}

void StageMap::DrawStageMap(MapBox box) {
  {
    // The inner scope releases the lock before the build and the painting.
    const FixGuard lock(state_);
    Take(lock, box);
  }
  Build(box);
  Paint(box);
}

}  // namespace ordax
