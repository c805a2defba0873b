#pragma once

#include <array>
#include <string>

#include "engine/types.h"

namespace ordax {

// Marks pressed during the drive and loaded from the marks file. Readers on the
// main thread copy slots under FixLock; AddMark runs with FixLock held.
struct MarkRing {
  static constexpr int kSize = 256;
  std::array<Extended, kSize> MarkRingLat{};
  std::array<Extended, kSize> MarkRingLon{};
  Integer MarkRingCount = 0;
  Integer MarkRingNext = 0;

  // Once the ring is full, each new mark replaces the oldest one.
  void AddMark(Extended lat, Extended lon);
  void Clear() {
    MarkRingCount = 0;
    MarkRingNext = 0;
  }
};

// Waypoints of the stage map, filled only from the waypoint file.
struct WayPoints {
  static constexpr int kSize = 256;
  std::array<Extended, kSize> WayPntLat{};
  std::array<Extended, kSize> WayPntLon{};
  std::array<std::string, kSize> WayPntName{};
  Integer WayPntCount = 0;
};

}  // namespace ordax
