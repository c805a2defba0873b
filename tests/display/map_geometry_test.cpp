/*
 * Checks how a map snapshot becomes pixels: Make derives the centre, extents and rotation, and the
 * other calls place positions, turn points, draw the course arrow or test the near and far windows
 * with that result. Most expectations are exact pixels worked out from the paint box width and a
 * scale of 500 m to the half width. The last two tests compare the split-double path with the
 * extended one, which must agree exactly wherever PairsUsable allows it.
 */
#include "display/map_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "display/map_test_support.h"
#include "record/reference_path.h"

namespace ordax {
namespace {

using test::CarSnapshot;
using test::EastOf;
using test::kCarLat;
using test::kCarLon;
using test::NorthOf;

// The pixel figures below hang on these sizes: integer halving gives 459 / 2 = 229 and 345 / 2 =
// 172.
constexpr int kRecc = 459;  // PaintBoxRecc, square
constexpr int kSsW = 345, kSsH = 248;

// One snapshot is built up step by step: empty, then with a fix, then with a track entry. The fix
// stays set in the last step, so the centre there shows that the track entry takes precedence.
TEST(MapGeometry, CentreComesFromTheNewestTrackEntryOrTheFix) {
  MapSnapshot s;
  // No movement and no fix: centred on (0, 0).
  MapGeometry g = MapGeometry::Make(kSsW, kSsH, s, false);
  EXPECT_EQ(g.Lat0, 0);
  EXPECT_EQ(g.Lon0, 0);
  // Both half extents and the centre come from the width, also on PaintBoxSS.
  EXPECT_EQ(g.Cx, 172);
  // Half the height would be 248 / 2 = 124, so this value tells the two sources apart.
  EXPECT_EQ(g.Cy, 172);
  EXPECT_EQ(g.Hx, 172);
  EXPECT_EQ(g.Hy, 172);

  s.GpsLat = kCarLat;
  s.GpsLon = kCarLon;
  g = MapGeometry::Make(kRecc, kRecc, s, false);
  EXPECT_EQ(g.Lat0, kCarLat);
  EXPECT_EQ(g.Lon0, kCarLon);
  EXPECT_EQ(g.Cx, 229);
  EXPECT_EQ(g.Cy, 229);

  s.Track[0] = {35.6L, 136.3L};
  s.TrackCount = 1;
  g = MapGeometry::Make(kRecc, kRecc, s, false);
  EXPECT_EQ(g.Lat0, 35.6L);
  EXPECT_EQ(g.Lon0, 136.3L);
  // The longitude scale keeps the car's latitude even with a ring centre.
  s.GpsLat = 60;
  // A degree of longitude shrinks with the cosine of the latitude, so DLon grows by its inverse.
  // Moving the fix from 35.5 to 60 degrees multiplies DLon by cos 35.5 / cos 60, which is 2 cos
  // 35.5, although the centre stays at the track entry's 35.6.
  EXPECT_NEAR(static_cast<double>(MapGeometry::Make(kRecc, kRecc, s, false).DLon),
              static_cast<double>(2 * g.DLon * std::cos(35.5L * kPi / 180)), 1e-12);
}

TEST(MapGeometry, ProjectsAndTurnsPositions) {
  // With 250 m being half of the 500 m half width, the offset is 114.5 pixels, cut to 114: 229 +
  // 114 = 343 and 229 - 114 = 115. Screen Y grows downward, so north gives the smaller Y.
  // Heading-up turns the course to the top, which is why east at course 90 lands where north does
  // on a north-up map.
  struct Case {
    const char* name;
    Extended east, north;  // metres from the car
    bool headUp;
    Extended heading;
    MapPoint expected;
  } cases[] = {
      // 229 + trunc(0.5 x 229): the half pixel is cut off.
      {"east north-up", 250, 0, false, 0, {343, 229}},
      {"east heading-up course 90", 250, 0, true, 90, {229, 115}},
      {"north north-up", 0, 250, false, 0, {229, 115}},
      {"west, cut toward zero", -250, 0, false, 0, {115, 229}},
      {"south north-up", 0, -250, false, 0, {229, 343}},
      {"north heading-up course 0", 0, 250, true, 0, {229, 115}},
      {"north heading-up course 180", 0, 250, true, 180, {229, 343}},
      {"east heading-up course 270", 250, 0, true, 270, {229, 343}},
      {"north-up ignores the course", 250, 0, false, 90, {343, 229}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapGeometry g = MapGeometry::Make(kRecc, kRecc, CarSnapshot(c.heading), c.headUp);
    EXPECT_EQ(g.Place(NorthOf(kCarLat, c.north), EastOf(kCarLon, c.east)), c.expected);
  }
}

TEST(MapGeometry, HeadingUpPutsWhatLiesAheadStraightAbove) {
  for (const Extended heading :
       {0.0L, 30.0L, 45.0L, 90.0L, 135.0L, 180.0L, 212.5L, 270.0L, 359.0L}) {
    SCOPED_TRACE(static_cast<double>(heading));
    const MapGeometry g = MapGeometry::Make(kRecc, kRecc, CarSnapshot(heading), true);
    const Extended a = heading * kPi / 180;
    // A course runs clockwise from north, so its cosine is the north part and its sine the east
    // part. Oblique courses catch a wrong sign or swapped axes that multiples of 90 degrees could
    // let through.
    const MapPoint p =
        g.Place(NorthOf(kCarLat, 400 * std::cos(a)), EastOf(kCarLon, 400 * std::sin(a)));
    // 400 m at 500 m to the half width: 183 pixels, give or take the cut of
    // each projected offset.
    EXPECT_NEAR(p.X, g.Cx, 2);
    EXPECT_NEAR(p.Y, g.Cy - 183, 2);
  }
}

TEST(MapGeometry, TurnRoundsHalvesToEven) {
  MapGeometry g;
  g.Cx = g.Cy = 228;
  // With the sine at zero each axis depends on its own coordinate alone, and the cosine of 0.5
  // turns odd offsets into exact halves. 231 is 3 from the centre, 1.5 goes to 2, giving 230; 225
  // gives -1.5, then -2, so 226.
  g.CosT = 0.5L;
  g.SinT = 0;
  struct Case {
    int x;
    int expected;  // 228 + (x - 228) / 2
  } cases[] = {{229, 228}, {231, 230}, {227, 228}, {225, 226}, {230, 229}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(g.Rotate({c.x, 228}).X, c.expected);
    EXPECT_EQ(g.Rotate({228, c.x}).Y, c.expected);
  }
}

TEST(MapGeometry, CourseArrow) {
  // The tip lies 32 pixels from the centre and the base points 12 to either side. At course 45
  // these become 22.6 and 8.5, cut to 22 and 8. With the tip up, Left is at +12 and Right at -12.
  struct Case {
    const char* name;
    bool headUp;
    Extended heading;
    MapPoint tip, left, right;  // relative to the centre
  } cases[] = {
      {"course 0", false, 0, {0, -32}, {12, 0}, {-12, 0}},
      {"course 90", false, 90, {32, 0}, {0, 12}, {0, -12}},
      {"course 180", false, 180, {0, 32}, {-12, 0}, {12, 0}},
      {"course 270", false, 270, {-32, 0}, {0, -12}, {0, 12}},
      {"course 45, cut toward zero", false, 45, {22, -22}, {8, 8}, {-8, -8}},
      {"heading-up always points up", true, 123, {0, -32}, {12, 0}, {-12, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapGeometry g = MapGeometry::Make(kSsW, kSsH, CarSnapshot(c.heading), c.headUp);
    const MapGeometry::Arrow a = g.CourseArrow();
    // The arrow is compared relative to the geometry's own centre, so these rows do not depend on
    // the paint box size.
    EXPECT_EQ(a.Tip, (MapPoint{g.Cx + c.tip.X, g.Cy + c.tip.Y}));
    EXPECT_EQ(a.Left, (MapPoint{g.Cx + c.left.X, g.Cy + c.left.Y}));
    EXPECT_EQ(a.Right, (MapPoint{g.Cx + c.right.X, g.Cy + c.right.Y}));
  }
}

TEST(MapGeometry, WindowsIncludeTheirBounds) {
  const MapGeometry g = MapGeometry::Make(kRecc, kRecc, CarSnapshot(), false);
  const Extended inf = INFINITY;
  // The near window reaches one DLat or DLon from the centre, the far window two. Each "beyond"
  // row is the next representable number past the edge, so the comparison must be inclusive and
  // its bound must not round differently from the sum formed here.
  struct Case {
    const char* name;
    Extended lat, lon;
    bool near, far;
  } cases[] = {
      {"centre", kCarLat, kCarLon, true, true},
      {"north edge", kCarLat + g.DLat, kCarLon, true, true},
      {"beyond the north edge", std::nextafter(kCarLat + g.DLat, inf), kCarLon, false, true},
      {"west edge", kCarLat, kCarLon - g.DLon, true, true},
      {"beyond the west edge", kCarLat, std::nextafter(kCarLon - g.DLon, -inf), false, true},
      {"far south edge", kCarLat - 2 * g.DLat, kCarLon, false, true},
      {"beyond the far south edge", std::nextafter(kCarLat - 2 * g.DLat, -inf), kCarLon, false,
       false},
      {"far east edge", kCarLat, kCarLon + 2 * g.DLon, false, true},
      {"beyond the far east edge", kCarLat, std::nextafter(kCarLon + 2 * g.DLon, inf), false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(g.InNear(c.lat, c.lon), c.near);
    EXPECT_EQ(g.InFar(c.lat, c.lon), c.far);
  }
}

// Whatever the state holds, every pixel is a plain integer within the limit,
// and positions that are not numbers fall on the centre.
TEST(MapGeometry, AbsurdStateGivesBoundedPixels) {
  const Extended nan = NAN, inf = INFINITY;
  // The rows spoil one input or several at a time: a vanishing cosine at the poles, a zero
  // divisor, infinities and NaN. Converting such a value to an integer unchecked is undefined
  // behaviour, so the limit has to act before the conversion.
  struct Case {
    const char* name;
    Extended lat, heading, scale, radius, pointLat, pointLon;
  } cases[] = {
      {"north pole", 90, 0, 500, test::kEarth, 89.999L, 10},
      {"south pole", -90, 45, 500, test::kEarth, -89.999L, -170},
      {"NaN latitude", nan, 0, 500, test::kEarth, 35.5L, 136.25L},
      {"NaN heading", kCarLat, nan, 500, test::kEarth, 35.6L, 136.3L},
      {"zero scale", kCarLat, 10, 0, test::kEarth, 35.6L, 136.3L},
      {"zero radius", kCarLat, 10, 500, 0, 35.6L, 136.3L},
      {"infinite scale", kCarLat, 10, inf, test::kEarth, 35.6L, 136.3L},
      {"huge values", 1e300L, 1e300L, 1e-300L, test::kEarth, -1e300L, 1e300L},
      {"NaN position", kCarLat, 10, 500, test::kEarth, nan, inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapSnapshot s = CarSnapshot(c.heading);
    s.GpsLat = c.lat;
    s.StageMapScale = c.scale;
    s.EarthRadius = c.radius;
    for (const bool headUp : {false, true}) {
      const MapGeometry g = MapGeometry::Make(kRecc, kRecc, s, headUp);
      const MapPoint p = g.Place(c.pointLat, c.pointLon);
      EXPECT_LE(std::abs(p.X), MapGeometry::kPixelLimit);
      EXPECT_LE(std::abs(p.Y), MapGeometry::kPixelLimit);
      const MapGeometry::Arrow a = g.CourseArrow();
      // A tip 32 pixels out has the largest sum of X and Y at 45 degrees, 32 x 1.414 = 45.3, hence
      // 46. The bound must hold for a NaN or huge heading too.
      EXPECT_LE(std::abs(a.Tip.X - g.Cx) + std::abs(a.Tip.Y - g.Cy), 46);
      // Only the last row gets here. Its longitude is infinite rather than NaN, so just the
      // vertical pixel is expected on the centre.
      if (std::isnan(c.pointLat)) {
        EXPECT_EQ(g.Project(c.pointLat, c.pointLon).Y, g.Cy);
      }
    }
  }
}

// The double pairs of a reference path give the far window's answer and the
// offset to the centre bit for bit as the extended positions do: positions
// with full 64-bit significands all over and around the far window, the
// window's bounds and their neighbours, in each quarter of the globe and at
// the far north.
TEST(MapGeometry, DoublePairsGiveTheExtendedWindowAndOffset) {
  // At 64 and 128 the spacing of representable numbers changes right at the centre. Near the date
  // line the far window ends at about 179.9994 degrees, while random longitudes pass 180 and are
  // treated as plain numbers, without wrapping.
  struct Centre {
    const char* name;
    Extended lat, lon;
  } centres[] = {
      {"the car", kCarLat, kCarLon},     {"south and west", -33.9L, -70.65L},
      {"far north", 69.65L, 18.95L},     {"a power of two", 64, 128},
      {"near Greenwich", 51.48L, 0.25L}, {"near the date line", -17.7L, 179.99L},
  };
  // The fixed seed makes the engine give the same sequence in every run, so a failing position can
  // be found again.
  std::mt19937_64 random(20261225);
  for (const Centre& c : centres) {
    SCOPED_TRACE(c.name);
    MapSnapshot s = test::CarSnapshot(37);
    s.GpsLat = c.lat;
    // The centre follows the track entry and the longitude scale follows the fix, so both have to
    // move to the new place.
    s.Track[0] = {c.lat, c.lon};
    const MapGeometry g = MapGeometry::Make(kRecc, kRecc, s, true);
    ASSERT_TRUE(g.PairsUsable());

    std::vector<Extended> lats, lons;
    for (const Extended k : {-2, 2}) {
      const Extended lat = c.lat + k * g.DLat, lon = c.lon + k * g.DLon;
      // The first neighbour is one step toward zero and the last one step away from it, whichever
      // sign the bound has. This needs a bound other than zero.
      for (const Extended v : {std::nextafter(lat, -lat), lat, std::nextafter(lat, 2 * lat)}) {
        lats.push_back(v);
      }
      for (const Extended v : {std::nextafter(lon, -lon), lon, std::nextafter(lon, 2 * lon)}) {
        lons.push_back(v);
      }
    }
    // Within 2.5 times the far window each way, every bit of the significand
    // drawn at random.
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 2000; ++i) {
      // 64 random bits fit the extended significand exactly; scaled by 2^-64, doubled and less
      // one, they give a factor from -1 to 1.
      const Extended u = std::ldexp(static_cast<Extended>(bits(random)), -64) * 2 - 1;
      const Extended w = std::ldexp(static_cast<Extended>(bits(random)), -64) * 2 - 1;
      lats.push_back(c.lat + u * 5 * g.DLat);
      lons.push_back(c.lon + w * 5 * g.DLon);
    }
    int inside = 0;
    for (std::size_t i = 0; i < lats.size(); ++i) {
      // The same index pairs the latitude bounds with the longitude bounds, at the corners. The
      // second index mixes them: latitude 1 meets longitude 10, a random one, so a single edge is
      // tested as well.
      for (const std::size_t j : {i, (i * 7 + 3) % lons.size()}) {
        const Extended lat = lats[i], lon = lons[j];
        double latHi = 0, latLo = 0, lonHi = 0, lonLo = 0;
        // A double holds 53 significant bits, too few for these positions, so each is carried as a
        // high and a low part. A position that cannot be split stops the test.
        ASSERT_TRUE(SplitExtended(lat, latHi, latLo) && SplitExtended(lon, lonHi, lonLo));
        const bool in = g.InFar(lat, lon);
        ASSERT_EQ(g.InFarPair(latHi, latLo, lonHi, lonLo), in)
            << static_cast<double>(lat) << " " << static_cast<double>(lon);
        if (!in) continue;
        ++inside;
        const MapGeometry::Offset extended = g.OffsetOf(lat, lon);
        const MapGeometry::Offset pair = g.OffsetOfPair(latHi, latLo, lonHi, lonLo);
        // Equality is exact on purpose: a difference in the last bit could move a pixel across the
        // point where its fraction is cut. Offsets are compared only for positions inside the far
        // window.
        ASSERT_EQ(pair.Lat, extended.Lat) << static_cast<double>(lat);
        ASSERT_EQ(pair.Lon, extended.Lon) << static_cast<double>(lon);
        ASSERT_EQ(g.ProjectPair(latHi, latLo, lonHi, lonLo), g.Project(lat, lon));
      }
    }
    // Guards against a loop that skips nearly everything. Random positions reach 5 extents and the
    // window 2, so about 0.4 x 0.4 = 0.16 of some 4000 pairs, around 640, should fall inside.
    EXPECT_GT(inside, 500);
  }
}

// Where a far window reaches to or over zero, or the state holds no number,
// the pairs are not used.
TEST(MapGeometry, DoublePairsAreNotUsedWhereTheDifferenceMayRound) {
  const Extended nan = NAN;
  // At 500 m the far window reaches about 0.009 degrees of latitude. A centre at 0.001 therefore
  // crosses the equator and one at 0.05 stays clear of it. Either axis alone is enough to rule the
  // pairs out, as the Greenwich row shows.
  struct Case {
    const char* name;
    Extended lat, lon, scale;
    bool usable;
  } cases[] = {
      {"the car", kCarLat, kCarLon, 500, true},
      {"on the equator", 0, kCarLon, 500, false},
      {"the window over the equator", 0.001L, kCarLon, 500, false},
      {"the window over Greenwich", 51.48L, 0.001L, 500, false},
      {"just north of the equator, clear of it", 0.05L, kCarLon, 500, true},
      {"a scale as wide as the globe", kCarLat, kCarLon, 1e7L, false},
      {"no latitude", nan, kCarLon, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapSnapshot s = test::CarSnapshot();
    s.GpsLat = c.lat;
    s.Track[0] = {c.lat, c.lon};
    s.StageMapScale = c.scale;
    EXPECT_EQ(MapGeometry::Make(kRecc, kRecc, s, false).PairsUsable(), c.usable);
  }
}

}  // namespace
}  // namespace ordax
