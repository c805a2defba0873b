#include "engine/cos_latitude.h"

#include <cfloat>
#include <cmath>

namespace ordax {

#if LDBL_MANT_DIG == 64
namespace {

// pi/2 as the sum of three x87 Extendeds (192 bits): the first is pi/2 rounded
// to the format, the others what it leaves out.
constexpr Extended kHalfPi1 = 0xC.90FDAA22168C235p-3L;
constexpr Extended kHalfPi2 = -0xE.CE675D1FC8F8CBBp-69L;
constexpr Extended kHalfPi3 = -0xB.7ED8FBBACC19C6p-134L;
constexpr Extended kQuarterPi = 0xC.90FDAA22168C235p-4L;
constexpr Extended kThreeQuarterPi = 0x9.6CBE3F9990E91A8p-2L;

}  // namespace
#endif

Extended CosLatitude(Extended x) {
#if LDBL_MANT_DIG == 64
  const Extended a = std::fabs(x);
  if (a > kQuarterPi && a < kThreeQuarterPi) {
    // cos x = sin(pi/2 - |x|), and |pi/2 - |x|| < pi/4, where the library's sine
    // needs no reduction. kHalfPi1 - a is exact (the two lie within a factor of
    // two); it is a multiple of 2^-64, so zero or larger than |kHalfPi2|, which
    // makes r + t, the difference to 128 bits, an exact sum. The tail enters
    // through sin(r + t) = sin r + t cos r.
    const Extended d = kHalfPi1 - a;
    const Extended r = d + kHalfPi2;
    const Extended t = (kHalfPi2 - (r - d)) + kHalfPi3;
    return std::sin(r) + t * (1 - r * r / 2);
  }
#endif
  // Elsewhere the library is fast already (|x| <= pi/4), or x is no latitude, or
  // the format is not the x87 one these constants are written for.
  return std::cos(x);
}

}  // namespace ordax
