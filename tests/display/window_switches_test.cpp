// The small switches of the window as plain logic: the trip popup, the map
// orientation and the Log page take-over on a page change.

#include "display/window_switches.h"

#include <gtest/gtest.h>

#include "display/recc_panels.h"

namespace ordax {
namespace {

TEST(TripPopup, MirrorsPanelTrip0WhileShowingAndStopsOnceClosed) {
  ViewSet view;
  ReccPanels recc(view);
  TripPopup popup(view);
  EXPECT_EQ(view.Get("PanelTrip")->Caption, "99.99");
  EXPECT_FALSE(popup.TimerRunning());

  EXPECT_TRUE(popup.PanelTrip0DblClick(false));  // show, topmost, timer on
  EXPECT_TRUE(popup.TimerRunning());
  RallyData s;
  s.Trip = 12.345L;
  recc.WriteTrips(s);
  EXPECT_TRUE(popup.TripTimerTimer(true));
  EXPECT_EQ(view.Get("PanelTrip")->Caption, "12.34 ");  // trailing blank kept

  EXPECT_FALSE(popup.PanelTrip0DblClick(true));  // hide
  EXPECT_FALSE(popup.TimerRunning());
  EXPECT_TRUE(popup.PanelTrip0DblClick(false));
  // Closed by its own window controls: the next tick stops the timer and
  // leaves the caption alone.
  s.Trip = 1;
  recc.WriteTrips(s);
  EXPECT_FALSE(popup.TripTimerTimer(false));
  EXPECT_FALSE(popup.TimerRunning());
  EXPECT_EQ(view.Get("PanelTrip")->Caption, "12.34 ");
}

TEST(HeadUpSwitch, ClickTogglesTheBevelAndTwoClicksRestoreIt) {
  ViewSet view;
  HeadUpSwitch sw(view);
  EXPECT_TRUE(sw.HeadingUp());  // lowered at design, as without a settings file
  EXPECT_EQ(view.Get("PanelHeadUp")->Caption, "^");
  sw.PanelHeadUpClick();
  EXPECT_FALSE(sw.HeadingUp());
  EXPECT_EQ(view.Get("PanelHeadUp")->BevelOuter, Bevel::Raised);
  sw.PanelHeadUpClick();
  EXPECT_TRUE(sw.HeadingUp());
  // A bevel in neither state is raised by a click.
  view.SetBevel(*view.Find("PanelHeadUp"), Bevel::None);
  sw.PanelHeadUpClick();
  EXPECT_EQ(view.Get("PanelHeadUp")->BevelOuter, Bevel::Raised);
}

struct Memo final : LogMemo {
  std::vector<std::string> MemoLines() const override { return Lines; }
  void SetMemoLines(const std::vector<std::string>& lines) override {
    Lines = lines;
    ++Fills;
  }
  std::vector<std::string> Lines;
  int Fills = 0;
};

class PageSwitchTest : public ::testing::Test {
 protected:
  void Select(int page) {
    pages_.PageControl1Changing(memo_);
    ASSERT_TRUE(pages_.PageControl1Change(page, memo_));
  }
  EventLog log_{"https://maps.example"};
  PageSwitch pages_{log_};
  Memo memo_;
};

TEST_F(PageSwitchTest, EditsOnTheLogPageAreTakenOverWhenItIsLeft) {
  EXPECT_EQ(pages_.Selected(), kPageGps);
  log_.LogEvent("<<MARK>>", "10:00:00", "", "", 0, 0);
  Select(kPageLog);
  EXPECT_EQ(memo_.Lines, (std::vector<std::string>{"<<MARK>>", "10:00:00"}));
  memo_.Lines = {"<<MARK>>", "10:00:00 bridge"};
  Select(kPageStg);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"<<MARK>>", "10:00:00 bridge"}));
  EXPECT_EQ(memo_.Fills, 1);  // only entering the Log page fills it
}

TEST_F(PageSwitchTest, AnEntryLoggedWhileTheLogPageIsOpenWins) {
  log_.LogEvent("<<MARK>>", "10:00:00", "", "", 0, 0);
  Select(kPageLog);
  memo_.Lines = {"typed", "10:00:00"};
  log_.LogEvent("<<MAP>>", "10:01:00", "", "", 0, 0);
  Select(kPageData);
  EXPECT_EQ(log_.Lines(),
            (std::vector<std::string>{"<<MAP>>", "10:01:00", "<<MARK>>", "10:00:00"}));
  // Deleted lines are dropped the same way; leaving another page takes nothing.
  Select(kPageLog);
  memo_.Lines = {"<<MAP>>"};
  Select(kPageStg);
  EXPECT_EQ(log_.Size(), 4u);
  memo_.Lines = {"a", "b", "c", "d", "e"};
  Select(kPageRecc);
  EXPECT_EQ(log_.Size(), 4u);
  EXPECT_FALSE(pages_.PageControl1Change(kPageCount, memo_));
  EXPECT_EQ(pages_.Selected(), kPageRecc);
}

}  // namespace
}  // namespace ordax
