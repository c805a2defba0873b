#include "display/map_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display/map_test_support.h"

namespace ordax {
namespace {

using test::CarSnapshot;
using test::EastOf;
using test::kCarLat;
using test::kCarLon;
using test::NorthOf;

constexpr int kRecc = 459;  // PaintBoxRecc, square
constexpr int kSsW = 345, kSsH = 248;

TEST(MapGeometry, CentreComesFromTheNewestTrackEntryOrTheFix) {
  MapSnapshot s;
  // No movement and no fix: centred on (0, 0).
  MapGeometry g = MapGeometry::Make(kSsW, kSsH, s, false);
  EXPECT_EQ(g.Lat0, 0);
  EXPECT_EQ(g.Lon0, 0);
  // Both half extents and the centre come from the width, also on PaintBoxSS.
  EXPECT_EQ(g.Cx, 172);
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
  EXPECT_NEAR(static_cast<double>(MapGeometry::Make(kRecc, kRecc, s, false).DLon),
              static_cast<double>(2 * g.DLon * std::cos(35.5L * kPi / 180)), 1e-12);
}

TEST(MapGeometry, ProjectsAndTurnsPositions) {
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
    EXPECT_EQ(a.Tip, (MapPoint{g.Cx + c.tip.X, g.Cy + c.tip.Y}));
    EXPECT_EQ(a.Left, (MapPoint{g.Cx + c.left.X, g.Cy + c.left.Y}));
    EXPECT_EQ(a.Right, (MapPoint{g.Cx + c.right.X, g.Cy + c.right.Y}));
  }
}

TEST(MapGeometry, WindowsIncludeTheirBounds) {
  const MapGeometry g = MapGeometry::Make(kRecc, kRecc, CarSnapshot(), false);
  const Extended inf = INFINITY;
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
      EXPECT_LE(std::abs(a.Tip.X - g.Cx) + std::abs(a.Tip.Y - g.Cy), 46);
      if (std::isnan(c.pointLat)) EXPECT_EQ(g.Project(c.pointLat, c.pointLon).Y, g.Cy);
    }
  }
}

}  // namespace
}  // namespace ordax
