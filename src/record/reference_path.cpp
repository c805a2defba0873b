#include "record/reference_path.h"

#include <limits>

namespace ordax {

bool SplitExtended(Extended v, double& hi, double& lo) {
  constexpr Extended kMax = std::numeric_limits<double>::max();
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
    : lat_(kSize), lon_(kSize), latHi_(kSize), latLo_(kSize), lonHi_(kSize), lonLo_(kSize) {}

void ReferencePath::Set(std::size_t k, Extended lat, Extended lon) {
  double h = 0, l = 0;
  const bool wasExact = SplitExtended(lat_[k], h, l) && SplitExtended(lon_[k], h, l);
  lat_[k] = lat;
  lon_[k] = lon;
  const bool exact =
      SplitExtended(lat, latHi_[k], latLo_[k]) & SplitExtended(lon, lonHi_[k], lonLo_[k]);
  if (wasExact && !exact) ++inexact_;
  if (!wasExact && exact) --inexact_;
}

}  // namespace ordax
