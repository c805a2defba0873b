/*
 * Checks the edit of the map factor from opening the form to the captions it leaves. Opening reads
 * MapK and MapTripStack from the state and fills a KeypadForm; the calculator changes only that
 * form, and the End call brings the factor into the state and onto the labels of both pages. The
 * tests follow these steps one by one and then once as a whole.
 */
#include <gtest/gtest.h>

#include "commands/value_edits.h"
#include "display/map_trip_panels.h"
#include "edit_rig.h"

namespace ordax {
namespace {

class MapFactorTest : public test::EditRig {
 protected:
  // Returns an empty form after recording the failure, so that a missing form does not end in a
  // bad dereference. EXPECT is used because ASSERT works only in functions returning void.
  KeypadForm Open() {
    std::optional<KeypadForm> form = BeginPanelMapTripStackDblClick(Ctx);
    EXPECT_TRUE(form.has_value());
    return form ? *form : KeypadForm{};
  }
};

TEST_F(MapFactorTest, ALastLegOffersTheCalculatorInRoadBookKm) {
  struct Case {
    Extended mapK, stack;
    const char *edit, *leg;
  } const cases[] = {
      {1, 10, "1.000000", "10.00"},
      {1.05L, 12.6L, "1.050000", "12.00"},
      {0.98L, 4.9L, "0.980000", "5.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leg);
    State.MapK = c.mapK;
    State.MapTripStack = c.stack;
    const KeypadForm form = Open();
    EXPECT_EQ(form.Label1, "Map K");
    EXPECT_EQ(form.Label2, "");
    EXPECT_TRUE(form.Calculator);
    EXPECT_EQ(form.MapStack, c.leg);
    EXPECT_EQ(form.MapK, c.mapK);
    // Focus order: the factor, then the road book's distance.
    ASSERT_EQ(form.Fields.size(), 2u);
    EXPECT_EQ(form.Fields[0].Name, "Edit");
    EXPECT_EQ(form.Fields[0].Text, c.edit);
    EXPECT_EQ(form.Fields[1].Name, "EditOD");
    EXPECT_EQ(form.Fields[1].Text, c.leg);
  }
  // Without a leg there is no distance to compare with the road book, so the form has only the
  // factor field.
  State.MapTripStack = 0;
  const KeypadForm plain = Open();
  EXPECT_FALSE(plain.Calculator);
  EXPECT_EQ(plain.Fields.size(), 1u);
  EXPECT_EQ(plain.MapStack, "");
}

// The new factor is the shown leg over the typed distance, times the old factor: 5.00 / 5.25 x
// 0.98 = 0.933333. An entry that reads as 0 cannot be a divisor and leaves the proposed factor
// alone.
TEST_F(MapFactorTest, EqualsPutsTheMatchingFactorIntoEdit) {
  struct Case {
    Extended mapK, stack;
    const char *od, *edit;  // EditOD as typed; Edit after "=" (proposed: MapK)
  } const cases[] = {
      {1, 10, "9.80", "1.020408"},
      {1, 10, "", "1.000000"},   // empty: nothing happens
      {1, 10, "0", "1.000000"},  // 0: nothing happens
      {1, 10, "0.00", "1.000000"},
      {1, 10, "nine", "1.000000"},  // reads 0
      {1, 10, "10.00", "1.000000"},
      {1.05L, 12.6L, "12.30", "1.024390"},  // 12.00 / 12.30 x 1.05
      {0.98L, 4.9L, "5.25", "0.933333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stack << " / '" << c.od << "'");
    State.MapK = c.mapK;
    State.MapTripStack = c.stack;
    KeypadForm form = Open();
    ASSERT_TRUE(form.SetText("EditOD", c.od));
    SpeedButtonCalKClick(form);
    EXPECT_EQ(form.Text("Edit"), c.edit);
    EXPECT_EQ(form.Text("EditOD"), c.od);
  }
}

TEST_F(MapFactorTest, TheFactorIsTakenWithZeroAndNoNumberAsOne) {
  struct Case {
    const char* typed;
    Extended mapK;
    const char* label;
  } const cases[] = {
      {"1.020408", 1.020408L, "K=1.020408"},
      {"0.975", 0.975L, "K=0.975000"},
      {"0", 1, "K=1.000000"},
      {"0.000", 1, "K=1.000000"},
      {"", 1, "K=1.000000"},
      {"1,02", 1, "K=1.000000"},
      {"-1.5", -1.5L, "K=-1.500000"},  // negative factors are taken as typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starts from a factor other than 1, so that the rows expecting 1 prove it was written and not
    // just left over.
    State.MapK = 1.2L;
    State.MapTripStack = 3;
    const KeypadForm form = Open();
    const auto before = Fields();
    EndPanelMapTripStackDblClick(Ctx, Typed(form, c.typed));
    EXPECT_EQ(State.MapK, c.mapK);
    EXPECT_TRUE(test::OnlyAmong(ChangedFields(before), {"MapK"}));
    EXPECT_EQ(view.Get("LabelMapK")->Caption, c.label);
    EXPECT_EQ(view.Get("LabelMapK2")->Caption, c.label);
  }
  EXPECT_TRUE(Log.Lines().empty());
}

// The worked example end to end: a 10.00 km leg that the road book calls
// 9.80; after "=" and OK the same leg shows as 9.80 on both pages.
TEST_F(MapFactorTest, AfterTheCalculatorTheLegShowsTheRoadBookDistance) {
  // Two writers fill the panels of the two pages from one snapshot. The factor passes through the
  // form as text with six decimals, and 10 / 1.020408 still rounds to 9.80.
  MapTripPanels stg(view, MapTripPanels::kStgNames);
  MapTripPanels recc(view, MapTripPanels::kReccNames);
  State.MapTripStack = 10;
  KeypadForm form = Open();
  ASSERT_TRUE(form.SetText("EditOD", "9.80"));
  SpeedButtonCalKClick(form);
  EndPanelMapTripStackDblClick(Ctx, form);
  EXPECT_EQ(view.Get("LabelMapK")->Caption, "K=1.020408");
  const RallyData snapshot = State.Snapshot();
  stg.Write(snapshot);
  recc.Write(snapshot);
  EXPECT_EQ(view.Get("PanelMapTripStack")->Caption, "9.80 ");
  EXPECT_EQ(view.Get("PanelMapTripStack2")->Caption, "9.80 ");
}

TEST_F(MapFactorTest, KLabelsStartInTheirDesignStateAndFollowTheFactor) {
  WriteMapKLabels(view, 1.0L);
  EXPECT_EQ(view.Get("LabelMapK")->Caption, "K=1.000000");
  EXPECT_EQ(Changed(), std::vector<std::string>{});  // the design caption already
  WriteMapKLabels(view, 0.5L);
  EXPECT_EQ(Changed(), (std::vector<std::string>{"LabelMapK", "LabelMapK2"}));
  EXPECT_EQ(view.Get("LabelMapK2")->Caption, "K=0.500000");
}

}  // namespace
}  // namespace ordax
