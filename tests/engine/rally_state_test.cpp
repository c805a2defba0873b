#include "engine/rally_state.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/startup.h"
#include "engine/state_fields.h"

namespace ordax {
namespace {

TEST(RallyState, StartsWithEveryMeterAtZeroCountingUpAndKOne) {
  RallyState s;
  for (const StateField& f : ScalarFields()) {
    const std::string v = FieldValueText(s, f);
    const std::string name = f.Name;
    if (name == "CountDir" || name == "FirstFix") {
      EXPECT_EQ(v, "1") << name;
    } else if (name == "MapK") {
      EXPECT_EQ(v, "1") << name;
    } else if (name == "TimeZoneBias") {
      EXPECT_EQ(v, "9") << name;
    } else if (name == "EarthRadius") {
      EXPECT_EQ(v, "6367444.5") << name;
    } else if (name == "StageMapScale") {
      EXPECT_EQ(v, "500") << name;
    } else {
      EXPECT_TRUE(v == "0" || v.empty()) << name << "=" << v;
    }
  }
}

TEST(RallyState, StartUpTakesTheBiasAndTheTcStartFromThePcClock) {
  RallyState s;
  ManualClock clock(EncodeDateTime({2011, 5, 14, 7, 42, 59, 900}), -540);
  InitRallyStateAtStartup(FixGuard(s), clock);
  EXPECT_EQ(s.TimeZoneBias, -540);
  EXPECT_EQ(s.TcStartHour, 7);
  EXPECT_EQ(s.TcStartMin, 42);
  EXPECT_EQ(s.TcStartTime, 7 * 3600 + 42 * 60);
}

TEST(StateFields, EveryScalarFieldIsListedOnceAndSetsByName) {
  std::set<std::string> names;
  for (const StateField& f : ScalarFields()) EXPECT_TRUE(names.insert(f.Name).second) << f.Name;
  EXPECT_EQ(names.count("RecentPos"), 0u);
  RallyState s;
  const struct {
    const char* name;
    const char* text;
    bool ok;
    const char* after;
  } cases[] = {
      {"SsPhase", "2", true, "2"},
      {"SsPhase", "x", false, "2"},
      {"GpsHour", "70000", false, "0"},
      {"FiaRules", "1", true, "1"},
      {"SsStartTime", "36000.5", true, "36000.5"},
      {"PathKind", "RECC", true, "RECC"},
      {"MapK", "abc", true, "0"},
      {"CurPosUrl", "https://m/maps?q=1,2", false, ""},
  };
  for (const auto& c : cases) {
    const StateField* f = FindField(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(SetFieldFromText(s, *f, c.text), c.ok) << c.name << "=" << c.text;
    EXPECT_EQ(FieldValueText(s, *f), c.after) << c.name << "=" << c.text;
  }
  EXPECT_EQ(FindField("Nope"), nullptr);
}

}  // namespace
}  // namespace ordax
