/*
 * Draws the stage map into off-screen images and checks single pixels or counts of a colour
 * against positions worked out by hand. The fixture holds the state, marks, waypoints and
 * reference path that the map reads, and the canvas that keeps one image per box. A test changes
 * this data, calls Paint to draw the box anew, and then reads the image; a change shows only after
 * another Paint. The last test checks the map font alone.
 */
#include "ui/map_painter.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <cmath>

#include "display/map_test_support.h"
#include "display/stage_map.h"

namespace ordax {
namespace {

using test::EastOf;
using test::kCarLat;
using test::kCarLon;
using test::NorthOf;

// The car standing at (kCarLat, kCarLon) on PaintBoxRecc, north-up, the map
// painted into images as the window paints it.
class MapPainterTest : public ::testing::Test {
 protected:
  MapPainterTest() {
    state_.GpsLat = kCarLat;
    state_.GpsLon = kCarLon;
    MoveTo(kCarLat, kCarLon);
    map_.SetHeadUp(false);
  }
  // Writes a ring: the slot at RecentPosIndex is filled, the index wraps at kRecentPosSize, and
  // the count stops there, so the oldest position is overwritten once the ring is full. GpsLat and
  // GpsLon stay as they were.
  void MoveTo(Extended lat, Extended lon) {
    state_.RecentPos[static_cast<std::size_t>(state_.RecentPosIndex)] = {lat, lon};
    state_.RecentPosIndex = (state_.RecentPosIndex + 1) % RallyData::kRecentPosSize;
    if (state_.RecentPosCount < RallyData::kRecentPosSize) ++state_.RecentPosCount;
  }
  // The result is a reference, so read its pixels before painting the same box again.
  const QImage& Paint(MapBox box = MapBox::Recc) {
    map_.DrawStageMap(box);
    return canvas_.Image(box);
  }
  // pixel() carries alpha in its top byte; the mask leaves the 24 colour bits that the map colours
  // are compared with.
  static Rgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
  static int Count(const QImage& image, Rgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) n += At(image, x, y) == colour;
    }
    return n;
  }

  RallyState state_;
  MarkRing marks_;
  WayPoints ways_;
  ReferencePath ref_;
  int painted_ = 0;
  MapImageCanvas canvas_{[this](MapBox, const QImage&) { ++painted_; }};
  // Declared last because it is built from the members above, which must exist before it and
  // outlive it.
  StageMap map_{state_, marks_, ways_, ref_, &canvas_};
};

TEST_F(MapPainterTest, ImageHasTheBoxSizeAndItsBackground) {
  const QImage& ss = Paint(MapBox::Ss);
  EXPECT_EQ(ss.size(), QSize(345, 248));
  EXPECT_EQ(At(ss, 340, 240), kDefaultButtonFace);
  EXPECT_EQ(painted_, 1);
  EXPECT_EQ(Paint(MapBox::Recc).size(), QSize(459, 459));
  EXPECT_TRUE(canvas_.Image(MapBox::Ss).size() == QSize(345, 248));  // kept
  // The car: black around the centre pixel.
  EXPECT_EQ(At(canvas_.Image(MapBox::Recc), 229, 229), kMapBlack);
  EXPECT_EQ(At(canvas_.Image(MapBox::Recc), 226, 232), kMapBlack);
}

TEST_F(MapPainterTest, WaypointAndItsNameWhereExpected) {
  ways_.WayPntLat[0] = kCarLat;
  ways_.WayPntLon[0] = EastOf(kCarLon, 250);
  ways_.WayPntName[0] = "給油";
  ways_.WayPntCount = 1;
  for (const bool headUp : {false, true}) {
    SCOPED_TRACE(headUp);
    map_.SetHeadUp(headUp);
    state_.GpsHeading = 90;
    const QImage& image = Paint();
    // 250 m at 500 m per 229 pixels is 114.5, cut to 114. North-up that lies to the right, x = 229
    // + 114 = 343; head-up on course 90, east points up, y = 229 - 114 = 115.
    const int x = headUp ? 229 : 343, y = headUp ? 115 : 229;
    // The dot covers its pixel and four more each way, not six.
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-4, 0}, {4, 0}, {0, -4}, {0, 4}}) {
      EXPECT_EQ(At(image, x + dx, y + dy), kMapGrey) << dx << "," << dy;
    }
    EXPECT_EQ(At(image, x - 7, y), kDefaultButtonFace);
    EXPECT_EQ(At(image, x, y + 7), kDefaultButtonFace);
    // The name's ink, smoothed toward the background at its edges, lies in
    // its cell to the right of the dot.
    int ink = 0;
    // The cell is 16 rows by 34 columns. Counting whatever differs from the background includes
    // the smoothed edges, which have no fixed colour.
    for (int ty = y - 7; ty < y + 9; ++ty) {
      for (int tx = x + 6; tx < x + 40; ++tx) ink += At(image, tx, ty) != kDefaultButtonFace;
    }
    EXPECT_GT(ink, 40);
  }
}

TEST_F(MapPainterTest, ArrowTipFollowsTheCourse) {
  struct Case {
    Extended heading;
    // The tip is 32 pixels from the centre: 229 - 32 = 197 upward on course 0, 229 + 32 = 261 to
    // the right on course 90. Four pixels further the background must show.
    int tipX, tipY, beyondX, beyondY;
  } cases[] = {{0, 229, 197, 229, 193}, {90, 261, 229, 265, 229}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.heading));
    state_.GpsHeading = c.heading;
    const QImage& image = Paint();
    EXPECT_EQ(At(image, c.tipX, c.tipY), kMapBlack);
    EXPECT_EQ(At(image, c.beyondX, c.beyondY), kDefaultButtonFace);
  }
}

TEST_F(MapPainterTest, MarkOnTheWindowEdgeIsPaintedAtTheTop) {
  // 500 m as degrees of latitude, which is 229 pixels up from the centre and so exactly row 0.
  const Extended dLat = 500 / (kPi * test::kEarth) * 180;
  marks_.AddMark(kCarLat + dLat, kCarLon);
  const QImage& image = Paint();
  EXPECT_EQ(At(image, 229, 0), kMapRed);
  EXPECT_EQ(At(image, 225, 1), kMapRed);
  marks_.Clear();
  // The smallest step further north puts the mark outside, and it then vanishes whole instead of
  // being cut at the edge.
  marks_.AddMark(std::nextafter(kCarLat + dLat, 90.0L), kCarLon);
  EXPECT_EQ(Count(Paint(), kMapRed), 0);
}

TEST_F(MapPainterTest, ReferenceLeftBehindStaysOffTheMap) {
  for (int i = 0; i < 40; ++i) {
    ref_.Set(static_cast<std::size_t>(i), NorthOf(kCarLat, 20 * i), EastOf(kCarLon, 30));
  }
  ref_.RefCount = 40;
  // 30 m east: x = 229 + trunc(30 / 500 * 229) = 242, northward from the car.
  EXPECT_EQ(At(Paint(), 242, 150), kMapTeal);

  MoveTo(kCarLat, EastOf(kCarLon, 1100));
  EXPECT_EQ(Count(Paint(), kMapTeal), 0);
  MoveTo(kCarLat, kCarLon);
  // Coming back does not restore the line: painting while the car was away dropped the points, so
  // RefCount is 0.
  EXPECT_EQ(Count(Paint(), kMapTeal), 0);
  EXPECT_EQ(ref_.RefCount, 0);
}

TEST_F(MapPainterTest, LinesFarOffTheBoxAreClippedNotLost) {
  // A track whose older end lies 800 km south: the line from the centre still
  // runs straight down to the bottom edge.
  MoveTo(kCarLat - 7.2L, kCarLon);
  // 3.6 degrees is about 400 km, or some 183,000 pixels at this scale, so both older points lie
  // far outside the image.
  MoveTo(kCarLat - 3.6L, kCarLon);
  MoveTo(kCarLat, kCarLon);
  const QImage& image = Paint();
  for (const int y : {260, 350, 458}) EXPECT_EQ(At(image, 229, y), kMapBlack) << y;
}

TEST(MapFont, FallsBackToIpaGothic) {
  const QString family = QFontInfo(StageMapFont()).family();
  // QFontInfo tells which font was really matched, while QFont would only repeat the one asked
  // for.
  EXPECT_TRUE(family == "IPAGothic" || family == "Meiryo" || family == "メイリオ")
      << family.toStdString() << ": is fonts-ipafont-gothic installed (scripts/setup)?";
  EXPECT_EQ(QFontInfo(StageMapFont()).pixelSize(), 16);
}

}  // namespace
}  // namespace ordax
