#pragma once

#include "display/map_draw_list.h"
#include "engine/rally_state.h"

namespace ordax {

// The two paint boxes of the stage map: PaintBoxSS on the Stg page and
// PaintBoxRecc on the Recc page.
enum class MapBox { Ss, Recc };

// The stage map's part of a refresh tick, in two halves around the tick's one
// hold of FixLock: Take copies what the map of a box shows while the tick holds
// the lock; Draw builds that map after the lock is released and paints it at
// once, not merely scheduling a repaint. Main thread.
class StageMapStep {
 public:
  virtual ~StageMapStep() = default;
  virtual void Take(const FixGuard& lock, MapBox box) = 0;
  virtual void Draw(MapBox box) = 0;
};

// Where the stage map is painted: the window paints a draw list off-screen and
// puts the whole image on the box in one go, so a box never shows half a map.
class MapCanvas {
 public:
  virtual ~MapCanvas() = default;
  virtual void Paint(MapBox box, const MapDrawList& list) = 0;
};

}  // namespace ordax
