/*
 * Checks the captions, colours and recording mark that a display tick gives the Stg and Recc
 * pages. Each test fills the shared state `s_`, sets a GPS time with Fix, runs Tick or Refresh for
 * one page and reads the panels back by name. Recc twins of a Stg panel carry the suffix 2.
 */
#include <gtest/gtest.h>

#include "display/tick_rig.h"

namespace ordax {
namespace {

using MapReccPanelsTest = test::TickRig;

TEST_F(MapReccPanelsTest, MapDistancesInRoadBookKmOnBothPages) {
  // The trip is divided by K first, so 5.1 / 1.02 shows 5.00, and the target less that result is
  // what remains. 2.004 overshoots 2 by under a hundredth and must read 0.00 in yellow, without a
  // minus sign.
  struct Case {
    Extended k, trip, target;
    const char* mapTrip;
    const char* toGo;
    Rgb color;
  } cases[] = {
      {1.02L, 5.1L, 0, "5.00 ", "", kYellow},  // no target: blank, colour kept
      {1, 2.004L, 2, "2.00 ", "0.00 ", kYellow},
      {1, 2.013L, 2, "2.01 ", "-0.01 ", kOrange},  // an overshoot
      {1, 1.5L, 2, "1.50 ", "0.50 ", kYellow},
      {0, 1.5L, 2, "0.00 ", "2.00 ", kYellow},  // a K of 0 that slipped through
  };
  Fix(10, 0, 0);
  for (const Case& c : cases) {
    s_.MapK = c.k;
    s_.MapTrip = c.trip;
    s_.MapTrgDist = c.target;
    s_.MapTripStack = 3.06L;
    for (int page : {kPageStg, kPageRecc}) {
      Refresh(page);
      const char* suffix = page == kPageStg ? "" : "2";
      const auto name = [&](const char* base) { return std::string(base) + suffix; };
      EXPECT_EQ(Caption(name("PanelMapTrip")), c.mapTrip) << c.trip << " page " << page;
      EXPECT_EQ(Caption(name("PanelDistToMap")), c.toGo) << c.trip << " page " << page;
      EXPECT_EQ(Color(name("PanelDistToMap")), c.color) << c.trip << " page " << page;
      EXPECT_EQ(Caption(name("PanelTrgMap")), c.target > 0 ? "2.00 " : "");
    }
  }
  EXPECT_EQ(Caption("PanelMapTripStack"), "0.00 ");
  s_.MapK = 1.02L;
  Refresh();
  EXPECT_EQ(Caption("PanelMapTripStack"), "3.00 ");
}

TEST_F(MapReccPanelsTest, TotalTripsToHundredsOfMetres) {
  // This pair rules out both simple conversions: cutting to one decimal would turn 12.3996 into
  // 12.3, and rounding would turn 12.3949 into 12.4.
  s_.TotalTrip1 = 12.3949L;
  s_.TotalTrip2 = 12.3996L;
  Fix(10, 0, 0);
  Tick(kPageStg);
  Refresh(kPageRecc);
  EXPECT_EQ(Caption("LabelTotalTrip1"), "12.3");
  EXPECT_EQ(Caption("LabelTotalTrip2"), "12.4");
  EXPECT_EQ(Caption("LabelTotalTrip12"), "12.3");
  EXPECT_EQ(Caption("LabelTotalTrip22"), "12.4");
}

TEST_F(MapReccPanelsTest, ReccPageTripsAndRecordingMark) {
  test::NotedMap map(s_);
  tick_.SetStageMap(&map);
  s_.Trip = 99.996L;
  s_.Trip1 = -0.0149L;  // counted down
  s_.Trip2 = 4.2L;
  s_.ReccTrip = 7.777L;
  Fix(10, 0, 0);
  Tick(kPageRecc);
  EXPECT_EQ(Caption("PanelTrip0"), "99.99 ");
  EXPECT_EQ(Caption("PanelTrip1"), "-0.01 ");
  EXPECT_EQ(Caption("PanelTrip2"), "4.20 ");
  EXPECT_EQ(Caption("PanelSStrip2"), "7.77 ");
  EXPECT_FALSE(Visible("ShapeRec"));
  s_.ReccOn = 1;
  Tick(kPageRecc);  // no new fix: nothing shown yet
  EXPECT_FALSE(Visible("ShapeRec"));
  Refresh(kPageRecc);
  EXPECT_TRUE(Visible("ShapeRec"));
  s_.ReccOn = 0;
  Refresh(kPageRecc);
  EXPECT_FALSE(Visible("ShapeRec"));
  // Four ticks ran but only three draws are expected, because the one without a new fix must not
  // draw the map.
  EXPECT_EQ(map.Draws, std::vector<MapBox>(3, MapBox::Recc));
  EXPECT_TRUE(map.LockFreeEveryTime);
}

}  // namespace
}  // namespace ordax
