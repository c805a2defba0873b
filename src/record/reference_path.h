#pragma once

#include <vector>

#include "engine/types.h"

namespace ordax {

// The guide line of the stage map: the positions of an earlier recce, loaded
// from its reference path file. Main thread only (load and stage map).
struct ReferencePath {
  static constexpr int kSize = 36000;

  ReferencePath() : RefLat(kSize), RefLon(kSize) {}

  std::vector<Extended> RefLat;
  std::vector<Extended> RefLon;
  Integer RefCount = 0;  // 0: no reference path
  Integer RefIndex = 0;  // first position still near the car
};

}  // namespace ordax
