#include "display/display_refresh.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <set>

#include "display/tick_rig.h"
#include "engine/state_fields.h"
#include "engine/text.h"

namespace ordax {
namespace {

using DisplayRefreshTest = test::TickRig;

TEST_F(DisplayRefreshTest, MapIsDrawnLastOnItsPageOnlyWhenThePagesRefresh) {
  test::NotedMap map(s_);
  tick_.SetStageMap(&map);
  Fix(10, 0, 0);
  Tick(kPageStg);
  Tick(kPageStg);  // no new fix
  Refresh(kPageGps);
  Refresh(kPageRecc);
  Refresh(kPageData);
  Refresh(kPageStg);
  EXPECT_EQ(map.Draws, (std::vector<MapBox>{MapBox::Ss, MapBox::Recc, MapBox::Ss}));
  EXPECT_TRUE(map.LockFreeEveryTime);
  EXPECT_TRUE(map.TakenUnderTheLock);
  EXPECT_TRUE(map.TakenForEachDraw);
  EXPECT_EQ(pathSaves_, 6);  // the path step runs in every tick
}

// A tick that has nothing new to show writes nothing and copies nothing (a
// copy would show the change made behind its back below). Without a receiver
// the pages follow a new second of the PC clock, another page, and the
// co-driver's commands, which say so.
TEST_F(DisplayRefreshTest, ATickWithNothingNewWritesNothing) {
  test::NotedMap map(s_);
  tick_.SetStageMap(&map);
  Fix(10, 0, 0);
  Tick();
  Changed();
  s_.GpsSpeed = 77;  // as no sentence and no command changes it
  for (int k = 0; k < 3; ++k) Tick();
  EXPECT_TRUE(Changed().empty());
  EXPECT_EQ(map.Draws.size(), 1u);
  EXPECT_TRUE(map.taken.empty());

  s_.GpsConnected = false;
  Tick();  // the receiver went: shown at once
  EXPECT_EQ(Caption("PanelCurSpd"), "77.0 ");
  Changed();
  const std::size_t draws = map.Draws.size();
  s_.GpsSpeed = 78;
  Tick();
  EXPECT_TRUE(Changed().empty());
  EXPECT_EQ(map.Draws.size(), draws);

  clock_.Set(clock_.Now() + 1.0 / 86400);
  Tick();
  EXPECT_EQ(Caption("PanelClock1"), "10:00:01");
  EXPECT_EQ(Caption("PanelCurSpd"), "78.0 ");
  EXPECT_EQ(map.Draws.size(), draws + 1);

  s_.GpsSpeed = 79;
  tick_.Invalidate();
  Tick();
  EXPECT_EQ(Caption("PanelCurSpd"), "79.0 ");
  s_.SsPhase = 2;
  s_.SsStartTime = 0;
  s_.GpsTime = 3600;
  Tick(kPageRecc);
  Tick(kPageStg);
  EXPECT_EQ(Caption("PanelSStm"), "1:00:00.0 ");
  EXPECT_TRUE(map.TakenForEachDraw);
}

TEST_F(DisplayRefreshTest, AFailingStepIsShownOnceAndTheRefreshGoesOn) {
  test::NotedMap map(s_);
  test::NotedTimer timer;
  tick_.SetStageMap(&map);
  tick_.SetCycleTimer(&timer);
  map.Throw = true;
  for (int i = 0; i < 20; ++i) {
    s_.GpsSpeed = i;
    s_.MapPanelCount = 10;
    Fix(10, 0, i);
    Tick(kPageStg);
    EXPECT_EQ(Caption("PanelCurSpd"), Format("%d.0 ", i));  // panels before the map
    EXPECT_EQ(Caption("PanelClock1"), Format("10:00:%.2d", i));
    EXPECT_TRUE(timer.Running);
  }
  EXPECT_EQ(timer.Starts, 20);
  EXPECT_EQ(pathSaves_, 20);
  ASSERT_EQ(messages_.Shown.size(), 1u);
  EXPECT_NE(messages_.Shown[0].find("no bitmap"), std::string::npos);

  // Once a tick goes through, the same fault is shown again when it returns.
  map.Throw = false;
  Refresh(kPageStg);
  map.Throw = true;
  Refresh(kPageStg);
  EXPECT_EQ(messages_.Shown.size(), 2u);
}

TEST_F(DisplayRefreshTest, BeforeAnySentenceWithoutReceiverEveryMeterReadsZero) {
  s_.GpsConnected = false;
  for (int page = 0; page < kPageCount; ++page) Tick(page);
  EXPECT_EQ(Caption("PanelClock1"), "10:00:00");
  EXPECT_EQ(Caption("LabelGpsOkNg"), "- - - - - -");  // as designed
  for (const char* name : {"PanelMapTrip", "PanelMapTripStack", "PanelTcTrip", "PanelTrip0",
                           "PanelTrip1", "PanelTrip2", "PanelSStrip2", "PanelMapTrip2"}) {
    EXPECT_EQ(Caption(name), "0.00 ") << name;
  }
  EXPECT_EQ(Caption("LabelTotalTrip1"), "0.0");
  EXPECT_EQ(Caption("PanelCurSpd"), "0.0 ");
  EXPECT_EQ(Caption("PanelSStm"), "");  // no stage yet
  EXPECT_EQ(Caption("PanelTcSta"), "00:00");
  EXPECT_EQ(Caption("PanelToTcTm"), "-0:00 ");
  EXPECT_TRUE(messages_.Shown.empty());
}

// Every number of the state at its most absurd, on every page: no caption may
// come from undefined behaviour or print a NaN.
TEST_F(DisplayRefreshTest, AbsurdStateNeverBreaksTheTick) {
  constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();
  constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
  const Extended reals[] = {kNaN, kInf, -kInf, 1e4000L, -1e4000L, 1e-4000L, 9.3e18L, -90, 90};
  const Integer ints[] = {INT_MIN, INT_MAX, -1};
  for (int round = 0; round < 9; ++round) {
    for (const StateField& f : ScalarFields()) {
      std::visit(
          [&](auto member) {
            using T = std::remove_cvref_t<decltype(s_.*member)>;
            if constexpr (std::is_same_v<T, Extended>) {
              s_.*member = reals[round];
            } else if constexpr (std::is_same_v<T, Integer>) {
              s_.*member = ints[round % 3];
            } else if constexpr (std::is_same_v<T, Word>) {
              s_.*member = 65535;
            } else if constexpr (std::is_same_v<T, Timestamp>) {
              s_.*member = static_cast<Timestamp>(reals[round]);
            }
          },
          f.Member);
    }
    s_.GpsConnected = round % 2 == 0;
    s_.NewFix = true;
    s_.GpsAltNew = true;
    s_.SsPhase = round % 3;
    clock_.Set(static_cast<Timestamp>(reals[round]));
    for (int page = 0; page < kPageCount; ++page) {
      s_.NewFix = true;
      Tick(page);
    }
    for (ViewSet::Id id : tick_.Controls()) {
      const std::string& c = view_[id].Caption;
      EXPECT_EQ(c.find("nan"), std::string::npos) << view_.Name(id) << " " << c;
      EXPECT_EQ(c.find("inf"), std::string::npos) << view_.Name(id) << " " << c;
    }
  }
  EXPECT_TRUE(messages_.Shown.empty());
}

TEST_F(DisplayRefreshTest, TheTickWritesItsOwnControlsOnly) {
  std::set<std::string> names;
  for (ViewSet::Id id : tick_.Controls()) names.insert(view_.Name(id));
  EXPECT_EQ(names.size(), tick_.Controls().size());
  EXPECT_EQ(names.size(), 9u + 11 + 11 + 6 + 11 + 8);
  EXPECT_TRUE(names.contains("PanelSs"));
  EXPECT_TRUE(names.contains("LabelTotalTrip22"));
  EXPECT_FALSE(names.contains("PanelHeadUp"));
}

}  // namespace
}  // namespace ordax
