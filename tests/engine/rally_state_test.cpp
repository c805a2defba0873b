/*
 * Checks the starting values of RallyState and the field table that reads and sets its members by
 * name. The table is held against the source text of rally_state.h, which is parsed line by line
 * at run time, so a member added to the struct but not to the table makes a test fail. The
 * remaining tests cover start-up from the PC clock and setting fields from text.
 */
#include "engine/rally_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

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
      // A new field whose default is neither 0 nor empty ends up here and fails until it gets a
      // branch of its own above.
      EXPECT_TRUE(v == "0" || v.empty()) << name << "=" << v;
    }
  }
}

TEST(RallyState, StartUpTakesTheBiasAndTheTcStartFromThePcClock) {
  RallyState s;
  ManualClock clock(EncodeDateTime({2011, 5, 14, 7, 42, 59, 900}), -540);
  InitRallyStateAtStartup(FixGuard(s), clock);
  EXPECT_EQ(s.TimeZoneBias, -540);
  // The start is cut to the whole minute: 07:42:59.9 gives 25200 + 2520 = 27720 seconds, without
  // the 59.9.
  EXPECT_EQ(s.TcStartHour, 7);
  EXPECT_EQ(s.TcStartMin, 42);
  EXPECT_EQ(s.TcStartTime, 7 * 3600 + 42 * 60);
}

struct Member {
  std::string Type;
  std::string Name;
};

// The data members of RallyData as rally_state.h declares them, in order: the
// struct's own level only, without nested types and static members.
std::vector<Member> DeclaredRallyDataMembers() {
  // If the file cannot be opened, both loops end at once and the result is empty, which the
  // caller's size check reports.
  std::ifstream in(ORDAX_SOURCE_DIR "/src/engine/rally_state.h");
  std::vector<Member> members;
  std::string line;
  while (std::getline(in, line) && line.find("struct RallyData {") == std::string::npos) {
  }
  // Matches one declaration on one line. "Word a, b;" would come out as type "Word a," and name
  // "b", which is no known type and so is reported by the table test.
  static const std::regex kDeclaration(
      R"(\s*([A-Za-z_][\w:<>, ]*?)\s+([A-Za-z_]\w*)\s*(=[^;]*|\{[^;]*\})?;\s*)");
  // The line found above has already opened the struct's brace, hence 1 and not 0.
  int depth = 1;
  while (depth > 0 && std::getline(in, line)) {
    // The pattern must match the whole line, so a trailing comment would hide the member; braces
    // inside the comment would also upset the depth.
    line = line.substr(0, line.find("//"));
    std::smatch m;
    // Depth is tested before this line's braces are counted, so a member with a {} initializer
    // still matches at depth 1, while the body of a nested type is passed over at depth 2.
    if (depth == 1 && std::regex_match(line, m, kDeclaration) &&
        m[1].str().rfind("static ", 0) != 0) {
      members.push_back({m[1], m[2]});
    }
    for (const char c : line) depth += c == '{' ? 1 : c == '}' ? -1 : 0;
  }
  return members;
}

// A field added to RallyData must be settable and printed by name, or be named
// here as one the table cannot hold.
TEST(StateFields, TableListsEveryScalarFieldOfTheStateInOrder) {
  static const std::set<std::string> kScalarTypes = {"Word", "Extended",    "Integer",
                                                     "bool", "std::string", "Timestamp"};
  static const std::set<std::string> kNotInTable = {"RecentPos"};
  // Members the table shows under another name: the map link is built from
  // what CurPos keeps when it is read.
  static const std::map<std::string, std::string> kListedAs = {{"CurPos", "CurPosUrl"}};
  const std::vector<Member> members = DeclaredRallyDataMembers();
  // Without this floor, a header that moved or changed its layout would be reported as a long list
  // of missing fields.
  ASSERT_GT(members.size(), 100u) << "rally_state.h not found or not understood";
  std::vector<std::string> scalars;
  for (const Member& m : members) {
    if (const auto as = kListedAs.find(m.Name); as != kListedAs.end()) {
      scalars.push_back(as->second);
    } else if (kScalarTypes.count(m.Type) != 0) {
      scalars.push_back(m.Name);
    } else {
      EXPECT_EQ(kNotInTable.count(m.Name), 1u) << m.Name << " of type " << m.Type;
    }
  }
  std::vector<std::string> listed;
  for (const StateField& f : ScalarFields()) listed.push_back(f.Name);
  for (const std::string& name : scalars) {
    EXPECT_TRUE(std::find(listed.begin(), listed.end(), name) != listed.end())
        << name << " is not in the field table";
  }
  for (const std::string& name : listed) {
    EXPECT_TRUE(std::find(scalars.begin(), scalars.end(), name) != scalars.end())
        << name << " is in the field table but not a scalar field of RallyData";
  }
  // The two loops above name the culprits but would accept {B, A} for {A, B}, or a name listed
  // twice; only this comparison catches those.
  EXPECT_EQ(listed, scalars) << "the table keeps the order of the fields";

  // Each entry reaches a member of its own.
  const std::span<const StateField> fields = ScalarFields();
  // Matching names do not prove this: two entries with different names could still point at one
  // member.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      EXPECT_FALSE(fields[i].Member == fields[j].Member) << fields[i].Name << " " << fields[j].Name;
    }
  }
}

TEST(StateFields, SetsAndPrintsByName) {
  RallyState s;
  // The cases share one state and run in order: the refused "x" must leave the 2 set just before
  // it. A refused text changes nothing, but "abc" for MapK is accepted and reads as 0, replacing
  // the default 1. CurPosUrl can be printed but not set.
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
