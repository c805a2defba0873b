/*
 * Holds CosLatitude against std::cos at Extended precision, first over a dense sweep of latitudes,
 * then at chosen edge values with their neighbours and negatives. Both tests judge a result with
 * WithinOneUlp.
 */
#include "engine/cos_latitude.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ordax {
namespace {

// Equal, or one step apart in the Extended format.
bool WithinOneUlp(Extended got, Extended want) {
  // One step from `got` towards `want` lands on `want` exactly when the two are neighbours, so no
  // tolerance has to be scaled to the value.
  return got == want || std::nextafter(got, want) == want;
}

TEST(CosLatitude, MatchesTheLibraryToTheLastBitFromPoleToPole) {
  // Degrees to radians both ways the code converts them.
  constexpr int kSteps = 1000000;
  for (int i = 0; i <= kSteps; ++i) {
    // Worked out from i, not summed, so rounding does not build up over the steps of 0.00018
    // degrees.
    const Extended lat = -90 + static_cast<Extended>(180) * i / kSteps;
    for (const Extended x : {lat / 180 * kPi, lat * (kPi / 180)}) {
      const Extended want = std::cos(x);
      ASSERT_TRUE(WithinOneUlp(CosLatitude(x), want))
          << std::hexfloat << "lat " << lat << " x " << x << ": " << CosLatitude(x) << " vs "
          << want;
    }
  }
}

TEST(CosLatitude, MatchesTheLibraryAtTheEdgesOfItsRange) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  std::vector<Extended> xs = {0,
                              std::numeric_limits<Extended>::denorm_min(),
                              kPi / 4,
                              kPi / 2,
                              90 * (kPi / 180),
                              3 * kPi / 4,
                              kPi,
                              4,
                              1e30L,
                              inf};
  // The neighbours of each, a few steps either way, and the negatives.
  const std::size_t given = xs.size();
  // Bounded by `given` because the body appends to xs: 10 values gain 8 neighbours each, and the
  // negatives then double the 90 to 180.
  for (std::size_t i = 0; i < given; ++i) {
    Extended up = xs[i];
    Extended down = xs[i];
    for (int k = 0; k < 4; ++k) {
      up = std::nextafter(up, inf);
      down = std::nextafter(down, -inf);
      xs.push_back(up);
      xs.push_back(down);
    }
  }
  for (std::size_t i = 0, n = xs.size(); i < n; ++i) xs.push_back(-xs[i]);
  for (const Extended x : xs) {
    const Extended want = std::cos(x);
    if (std::isnan(want)) {
      // NaN equals nothing, itself included, so WithinOneUlp would fail here.
      EXPECT_TRUE(std::isnan(CosLatitude(x))) << x;
    } else {
      EXPECT_TRUE(WithinOneUlp(CosLatitude(x), want))
          << std::hexfloat << x << ": " << CosLatitude(x) << " vs " << want;
    }
  }
  EXPECT_TRUE(std::isnan(CosLatitude(std::numeric_limits<Extended>::quiet_NaN())));
}

}  // namespace
}  // namespace ordax
