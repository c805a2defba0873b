/*
 * Checks in one test that a named view entry keeps its first state and counts as changed only when
 * a setter alters a value.
 */
#include "display/view_set.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

TEST(ViewSet, KeepsDesignStateAndReportsOnlyRealChanges) {
  ViewSet v;
  ControlView stageTime;
  stageTime.Caption = "0:00:00.0 ";
  stageTime.Color = 0x80FFFF;
  ControlView event;
  event.Caption = "Start";
  event.Visible = false;
  const ViewSet::Id a = v.Add("PanelSStm", stageTime);
  const ViewSet::Id b = v.Add("PanelSs", event);
  EXPECT_EQ(v.Add("PanelSStm", {}), a);  // a second add keeps the first entry
  EXPECT_EQ(v.Get("PanelSStm")->Caption, "0:00:00.0 ");
  EXPECT_EQ(v.Find("Nothing"), std::nullopt);

  v.SetCaption(a, "0:00:00.0 ");  // same text: no change
  v.SetVisible(b, false);
  EXPECT_TRUE(v.TakeChanged().empty());

  v.SetBackground(b, kRed);
  v.SetCaption(a, "1:02.3 ");
  v.SetVisible(b, true);  // b changed twice, listed once
  // The list follows the order of first change, so b comes before a though a was added first;
  // taking the list empties it, as the next check shows.
  EXPECT_EQ(v.TakeChanged(), (std::vector<ViewSet::Id>{b, a}));
  EXPECT_TRUE(v.TakeChanged().empty());
  EXPECT_EQ(v[a].Caption, "1:02.3 ");
  EXPECT_EQ(v[b].Background, kRed);
  EXPECT_TRUE(v[b].Visible);
}

}  // namespace
}  // namespace ordax
