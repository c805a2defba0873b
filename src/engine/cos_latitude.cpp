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

// (-1)^k / (2k + 1)! for k = 1 .. 10: the sine's series to r^21. For |r| <= pi/4
// the first term left out is below 2^-80 of the sum.
constexpr Extended kSinSeries[] = {
    -0xA.AAAAAAAAAAAAAABp-6L,  0x8.888888888888889p-10L,  -0xD.00D00D00D00D00Dp-16L,
    0xB.8EF1D2AB6399C7Dp-22L,  -0xD.7322B3FAA271C7Fp-29L, 0xB.092309D43684BE5p-36L,
    -0xD.73F9F399DC0F88Fp-44L, 0xC.A963B81856A5359p-52L,  -0x9.7A4DA340A0AB926p-60L,
    0xB.8DC77B6E7AB8C5Fp-69L,
};

// sin(r + t) for |r| <= pi/4 and a tail t below an ulp of r, as r plus a
// correction of at most a tenth of r: the correction's rounding errors weigh a
// tenth, and the one rounding left that counts is the final sum's. The tail
// enters through sin(r + t) = sin r + t cos r.
Extended SinOfReduced(Extended r, Extended t) {
  const Extended z = r * r;
  Extended p = kSinSeries[9];
  for (int k = 8; k >= 0; --k) p = p * z + kSinSeries[k];
  return r + (r * z * p + t * (1 - z / 2));
}

}  // namespace
#endif

Extended CosLatitude(Extended x) {
#if LDBL_MANT_DIG == 64
  const Extended a = std::fabs(x);
  if (a > kQuarterPi && a < kThreeQuarterPi) {
    // cos x = sin(pi/2 - |x|) with |pi/2 - |x|| < pi/4. kHalfPi1 - a is exact
    // (the two lie within a factor of two); it is a multiple of 2^-64, so zero
    // or larger than |kHalfPi2|, which makes r + t, the difference to 128 bits,
    // an exact sum.
    const Extended d = kHalfPi1 - a;
    const Extended r = d + kHalfPi2;
    const Extended t = (kHalfPi2 - (r - d)) + kHalfPi3;
    return SinOfReduced(r, t);
  }
#endif
  // Elsewhere the library is fast already (|x| <= pi/4), or x is no latitude, or
  // the format is not the x87 one these constants are written for.
  return std::cos(x);
}

}  // namespace ordax
