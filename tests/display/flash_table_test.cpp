#include <gtest/gtest.h>

#include "display/tick_rig.h"

namespace ordax {
namespace {

class FlashTableTest : public test::TickRig {
 protected:
  // What a command does to start a flash.
  void Flash(const char* control, Integer RallyData::*counter) {
    s_.*counter = 10;
    const ViewSet::Id id = *view_.Find(control);
    view_.SetVisible(id, !view_[id].Visible);
  }
  void Ticks(int n, int page) {
    for (int i = 0; i < n; ++i) Tick(page);
  }
};

TEST_F(FlashTableTest, EachFlashEndsAfterTenTicksOnAnyPage) {
  struct Row {
    const char* control;
    Integer RallyData::*counter;
    bool normal;
  } rows[] = {
      {"PanelSSMapEvent", &RallyData::MapPanelCount, false},
      {"PanelTcEvent", &RallyData::TcPanelCount, false},
      {"PanelSs", &RallyData::SsPanelCount, false},
      {"SpeedButtonMark", &RallyData::MarkButtonCount, true},
      {"SpeedButtonReccMap", &RallyData::MapPanelCount, true},
      {"SpeedButtonTrip", &RallyData::TripButtonCount, true},
      {"SpeedButtonSsSta2", &RallyData::ReccStaButtonCount, true},
      {"SpeedButtonSsFin2", &RallyData::ReccFinButtonCount, true},
  };
  for (const Row& r : rows) {
    ASSERT_EQ(Visible(r.control), r.normal) << r.control;
    Flash(r.control, r.counter);
    Ticks(9, kPageGps);
    EXPECT_EQ(Visible(r.control), !r.normal) << r.control;
    EXPECT_EQ(s_.*r.counter, 1) << r.control;
    Tick(kPageLog);
    EXPECT_EQ(Visible(r.control), r.normal) << r.control;
    EXPECT_EQ(s_.*r.counter, 0) << r.control;
    Tick(kPageLog);
    EXPECT_EQ(Visible(r.control), r.normal) << r.control;
  }
  // A counter set while its control is in the normal state is not counted.
  s_.TcPanelCount = 10;
  Ticks(3, kPageStg);
  EXPECT_EQ(s_.TcPanelCount, 10);
}

TEST_F(FlashTableTest, ARestartedFlashCountsFromTenAgain) {
  Flash("PanelTcEvent", &RallyData::TcPanelCount);
  Ticks(6, kPageStg);
  s_.TcPanelCount = 10;  // pressed again while shown
  Ticks(9, kPageStg);
  EXPECT_TRUE(Visible("PanelTcEvent"));
  Tick(kPageStg);
  EXPECT_FALSE(Visible("PanelTcEvent"));
}

TEST_F(FlashTableTest, SharedMapCounterRunsDownTwiceAndEndsBothControls) {
  Flash("PanelSSMapEvent", &RallyData::MapPanelCount);
  Flash("SpeedButtonReccMap", &RallyData::MapPanelCount);
  Ticks(4, kPageStg);
  EXPECT_EQ(s_.MapPanelCount, 2);
  Tick(kPageStg);  // 2 -> 1 -> 0: the button's row takes the last step
  EXPECT_EQ(s_.MapPanelCount, 0);
  EXPECT_TRUE(Visible("SpeedButtonReccMap"));
  EXPECT_TRUE(Visible("PanelSSMapEvent"));
  Tick(kPageStg);  // the panel's row finds the counter run out
  EXPECT_FALSE(Visible("PanelSSMapEvent"));

  // An odd count: the panel's row takes the last step, then the button's row
  // finds the counter run out and shows the button.
  Flash("PanelSSMapEvent", &RallyData::MapPanelCount);
  Flash("SpeedButtonReccMap", &RallyData::MapPanelCount);
  s_.MapPanelCount = 1;
  Tick(kPageRecc);
  EXPECT_FALSE(Visible("PanelSSMapEvent"));
  EXPECT_TRUE(Visible("SpeedButtonReccMap"));
  EXPECT_EQ(s_.MapPanelCount, 0);

  // A control left in its flash state with nothing to count returns at once.
  Flash("PanelSs", &RallyData::SsPanelCount);
  s_.SsPanelCount = -3;
  Tick(kPageGps);
  EXPECT_FALSE(Visible("PanelSs"));
  EXPECT_EQ(s_.SsPanelCount, -3);
}

}  // namespace
}  // namespace ordax
