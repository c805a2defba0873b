#pragma once

#include <cstddef>
#include <vector>

#include "engine/types.h"

namespace ordax {

// The guide line of the stage map: the positions of an earlier recce, loaded
// from its reference path file. Main thread only (load and stage map).
//
// Beside each position it keeps the pair of doubles whose sum is that position
// exactly, the first the nearest double and the second the rest. The map tests
// and subtracts these in double precision, with the same results as in
// extended and in about half the time over a path of 36000 entries.
class ReferencePath {
 public:
  static constexpr int kSize = 36000;

  ReferencePath();

  // Entry k (below kSize) and its double pair.
  void Set(std::size_t k, Extended lat, Extended lon);
  Extended Lat(std::size_t k) const { return lat_[k]; }
  Extended Lon(std::size_t k) const { return lon_[k]; }

  // The double pairs, kSize entries each.
  const double* LatHi() const { return latHi_.data(); }
  const double* LatLo() const { return latLo_.data(); }
  const double* LonHi() const { return lonHi_.data(); }
  const double* LonLo() const { return lonLo_.data(); }
  // False while some entry has no exact pair (not a number, beyond the range
  // of a double or too close to zero for its rest): the map then reads the
  // extended positions.
  bool PairsExact() const { return inexact_ == 0; }

  Integer RefCount = 0;  // 0: no reference path
  Integer RefIndex = 0;  // first position still near the car

  // The bounds of each run of kRun entries from entry 0, so that a search of a
  // window can pass over a run that lies wholly outside it. Never narrower
  // than the run's entries; a run with a position that is not a number is
  // bounded by the infinities. Worked out again after an entry of the run is
  // Set.
  static constexpr std::size_t kRun = 64;
  struct Bounds {
    Extended LatLo = 0, LatHi = 0, LonLo = 0, LonHi = 0;
  };
  const Bounds& RunBounds(std::size_t run) const;

 private:
  std::vector<Extended> lat_, lon_;
  std::vector<double> latHi_, latLo_, lonHi_, lonLo_;
  std::size_t inexact_ = 0;  // entries without an exact pair
  mutable std::vector<Bounds> bounds_;
  mutable std::vector<bool> stale_;  // by run: an entry was Set since its bounds
};

// The nearest double to v and the rest, as a double; true when their sum is v.
bool SplitExtended(Extended v, double& hi, double& lo);

}  // namespace ordax
