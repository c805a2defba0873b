/*
 * Stores the reference positions in extended precision together with their double pairs and
 * per-run bounds. Setting an entry updates its pairs and the count of inexact entries at once, but
 * only marks the run's bounds stale; they are recomputed when next asked for.
 */
#include "record/reference_path.h"

#include <algorithm>
#include <limits>

namespace ordax {

bool SplitExtended(Extended v, double& hi, double& lo) {
  constexpr Extended kMax = std::numeric_limits<double>::max();
  // Written as a negation so that a NaN, which fails both comparisons, is refused too.
  if (!(-kMax <= v && v <= kMax)) {
    hi = lo = 0;
    return false;
  }
  hi = static_cast<double>(v);
  // v - hi is exact in extended and needs at most 11 bits, so it fits a double
  // unless it falls below the smallest one.
  lo = static_cast<double>(v - hi);
  return static_cast<Extended>(hi) + static_cast<Extended>(lo) == v;
}

ReferencePath::ReferencePath()
    : lat_(kSize),
      lon_(kSize),
      latHi_(kSize),
      latLo_(kSize),
      lonHi_(kSize),
      lonLo_(kSize),
      bounds_((kSize + kRun - 1) / kRun),
      stale_((kSize + kRun - 1) / kRun, false) {}

const ReferencePath::Bounds& ReferencePath::RunBounds(std::size_t run) const {
  Bounds& b = bounds_[run];
  if (!stale_[run]) return b;
  stale_[run] = false;
  const std::size_t first = run * kRun;
  // The last run is short: run 562 starts at 35968 and ends at 36000, holding 32 entries.
  const std::size_t end = std::min<std::size_t>(first + kRun, kSize);
  b = {lat_[first], lat_[first], lon_[first], lon_[first]};
  for (std::size_t k = first; k < end; ++k) {
    // Only a NaN differs from itself; min and max could not be relied on to widen the bounds for
    // it.
    if (lat_[k] != lat_[k] || lon_[k] != lon_[k]) {
      constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
      b = {-kInf, kInf, -kInf, kInf};
      break;
    }
    b.LatLo = std::min(b.LatLo, lat_[k]);
    b.LatHi = std::max(b.LatHi, lat_[k]);
    b.LonLo = std::min(b.LonLo, lon_[k]);
    b.LonHi = std::max(b.LonHi, lon_[k]);
  }
  return b;
}

void ReferencePath::Set(std::size_t k, Extended lat, Extended lon) {
  double h = 0, l = 0;
  // Judged from the old values, so this must come before they are overwritten.
  const bool wasExact = SplitExtended(lat_[k], h, l) && SplitExtended(lon_[k], h, l);
  lat_[k] = lat;
  lon_[k] = lon;
  stale_[k / kRun] = true;
  // The single & makes both splits run; with && an inexact latitude would leave the old longitude
  // pair in place.
  const bool exact =
      SplitExtended(lat, latHi_[k], latLo_[k]) & SplitExtended(lon, lonHi_[k], lonLo_[k]);
  // The count moves only when the entry's state changes, so setting an inexact entry twice counts
  // it once.
  if (wasExact && !exact) ++inexact_;
  if (!wasExact && exact) --inexact_;
}

}  // namespace ordax
