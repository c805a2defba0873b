#pragma once

// Positions around a car for the stage-map tests, in metres from it, through
// the map's own degrees-per-metre at the car's latitude.

#include <cmath>

#include "display/map_snapshot.h"

namespace ordax::test {

constexpr Extended kCarLat = 35.5L;
constexpr Extended kCarLon = 136.25L;
constexpr Extended kEarth = 6367444.5L;

inline Extended NorthOf(Extended lat, Extended metres) {
  return lat + metres / (kPi * kEarth) * 180;
}

inline Extended EastOf(Extended lon, Extended metres, Extended atLat = kCarLat) {
  return lon + metres / (kPi * std::cos(atLat * kPi / 180) * kEarth) * 180;
}

// A snapshot with the car at (kCarLat, kCarLon), standing there as the one
// track entry, at scale 500.
inline MapSnapshot CarSnapshot(Extended heading = 0) {
  MapSnapshot s;
  s.GpsLat = kCarLat;
  s.GpsLon = kCarLon;
  s.GpsHeading = heading;
  s.Track[0] = {kCarLat, kCarLon};
  s.TrackCount = 1;
  return s;
}

}  // namespace ordax::test
