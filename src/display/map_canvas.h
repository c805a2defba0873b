#pragma once

#include "display/map_draw_list.h"
#include "display/map_step.h"

namespace ordax {

// Where the stage map is painted: the window paints a draw list off-screen and
// puts the whole image on the box in one go, so a box never shows half a map.
class MapCanvas {
 public:
  virtual ~MapCanvas() = default;
  virtual void Paint(MapBox box, const MapDrawList& list) = 0;
};

}  // namespace ordax
