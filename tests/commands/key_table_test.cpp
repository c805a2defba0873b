/*
 * Checks which command a key gives on each page under each set of modifiers. A hand-written list
 * of cases says for each page and key which modifiers act, which do not, and what command comes
 * out; the first test runs that list through FormKeyDown on every page. Another test compares the
 * list with KeyTable, so the table and the cases have to be changed together. The remaining tests
 * cover keys that must stay silent and the modifier rules by themselves.
 */
#include "commands/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "display/pages.h"

namespace ordax {
namespace {

constexpr KeyModifiers kNone = 0;
constexpr KeyModifiers kCtrl = kModCtrl;
constexpr KeyModifiers kShift = kModShift;
constexpr KeyModifiers kAlt = kModAlt;
constexpr KeyModifiers kCtrlShift = kModCtrl | kModShift;
constexpr KeyModifiers kCtrlAlt = kModCtrl | kModAlt;
constexpr KeyModifiers kAllMods = kModCtrl | kModAlt | kModShift;

// Acting sets must give Expected on the pages where the row applies. NotActing sets are tried on
// every page, whatever Page says, so a set belongs there only if no page has a row for that key
// which accepts it.
struct KeyCase {
  int Page;  // KeyRow::kEveryPage: tried on every page
  int Key;
  std::vector<KeyModifiers> Acting;
  std::vector<KeyModifiers> NotActing;
  KeyCommand Expected;
};

// Shorthand for the table below, where buttons are pressed and panels are double-clicked to open
// their edit.
KeyCommand P(std::string_view c) {
  return {c, Gesture::Press};
}
KeyCommand D(std::string_view c) {
  return {c, Gesture::DblClick};
}

// Several keys may share one command: on the "Stg" page F, Return and Ctrl+Alt+C all press
// SpeedButtonFin. Each page and key pair needs a case here, or the comparison with KeyTable
// further down fails.
const std::vector<KeyCase>& Cases() {
  static const std::vector<KeyCase> cases = {
      // Every page.
      {KeyRow::kEveryPage,
       vk::kOemPlus,
       {kCtrlShift},
       {kNone, kCtrl, kShift, kAllMods},
       P("SpeedButtonPlus")},
      {KeyRow::kEveryPage,
       vk::kOemMinus,
       {kCtrlShift},
       {kNone, kCtrl, kCtrlAlt, kAllMods},
       P("SpeedButtonMinus")},
      {KeyRow::kEveryPage, 'N', {kCtrlShift}, {kNone, kCtrl, kShift}, P("SpeedButtonNeutral")},
      {KeyRow::kEveryPage, 'W', {kNone, kShift, kCtrlAlt, kAllMods}, {}, P("SpeedButtonW")},
      {KeyRow::kEveryPage, 'Z', {kNone, kCtrl, kAllMods}, {}, P("SpeedButtonZ")},
      {KeyRow::kEveryPage,
       'B',
       {kCtrl},
       {kNone, kShift, kAlt, kCtrlShift, kCtrlAlt, kAllMods},
       P("SpeedButtonNight")},

      // "Stg".
      {kPageStg, 'P', {kCtrl}, {kNone, kCtrlShift, kCtrlAlt}, D("PanelTrgMap")},
      {kPageStg, 'S', {kNone, kCtrl, kAllMods}, {}, P("SpeedButtonSta")},
      {kPageStg, 'F', {kNone, kShift}, {}, P("SpeedButtonFin")},
      {kPageStg, vk::kReturn, {kNone, kCtrl}, {}, P("SpeedButtonFin")},
      {kPageStg, 'C', {kCtrlAlt, kAllMods}, {kNone, kCtrl, kAlt, kCtrlShift}, P("SpeedButtonFin")},
      {kPageStg, 'T', {kNone, kAlt}, {}, P("SpeedButtonTc")},
      {kPageStg, 'M', {kNone, kShift}, {}, P("SpeedButtonSsMap")},
      {kPageStg, 'Q', {kNone, kCtrl}, {}, P("SpeedButtonSsMap")},
      {kPageStg, vk::kSpace, {kNone, kCtrlShift}, {}, P("SpeedButtonMark")},
      {kPageStg, 'A', {kCtrl}, {kNone, kCtrlShift}, D("PanelSSsta")},
      {kPageStg, 'D', {kCtrl}, {kNone, kCtrlAlt}, D("PanelSSdist")},
      {kPageStg, 'E', {kCtrl}, {kNone, kShift}, D("PanelSStm")},
      {kPageStg, 'I', {kCtrl}, {kNone, kAllMods}, D("PanelTrgDist")},
      {kPageStg, 'L', {kCtrl}, {kAlt, kCtrlShift}, D("PanelTcSta")},
      {kPageStg, 'R', {kCtrl}, {kNone, kCtrlAlt}, D("PanelTrgTm")},

      // "Recc".
      {kPageRecc, 'P', {kCtrl}, {kNone, kCtrlAlt}, D("PanelTrgMap2")},
      {kPageRecc, 'S', {kNone, kCtrl}, {}, P("SpeedButtonSsSta2")},
      {kPageRecc, 'F', {kNone, kAlt}, {}, P("SpeedButtonSsFin2")},
      {kPageRecc, vk::kReturn, {kNone, kShift}, {}, P("SpeedButtonSsFin2")},
      {kPageRecc, 'M', {kNone, kCtrl}, {}, P("SpeedButtonReccMap")},
      {kPageRecc, vk::kSpace, {kNone, kCtrl}, {}, P("SpeedButtonTrip")},
      {kPageRecc, 'Q', {kNone, kShift}, {}, P("SpeedButtonTrip")},
      {kPageRecc, 'C', {kCtrlAlt, kAllMods}, {kNone, kCtrl, kAlt}, P("SpeedButtonTrip")},

      // "Reg", which answers the keys of "Stg" too.
      {kPageReg, 'G', {kNone, kCtrl, kAllMods}, {}, P("SpeedButtonRegSta")},
      {kPageReg, 'H', {kNone, kShift}, {}, P("SpeedButtonRegFin")},
      {kPageReg, vk::kAdd, {kNone, kCtrlShift}, {}, P("SpeedButtonRegPlus")},
      {kPageReg, vk::kSubtract, {kNone, kCtrl}, {}, P("SpeedButtonRegMinus")},
      {kPageReg, 'K', {kNone, kAlt}, {}, P("SpeedButtonRegKm")},
      {kPageReg, 'V', {kNone, kCtrl}, {}, P("SpeedButtonRegTable")},
  };
  return cases;
}

// Names the failing case in a message, since the loops run many combinations through the same few
// checks.
std::string Name(const KeyCase& c, KeyModifiers mods) {
  return "page " + std::to_string(c.Page) + " key " + std::to_string(c.Key) + " mods " +
         std::to_string(mods);
}

TEST(FormKeyDown, EveryRowActsWithItsModifiersOnlyAndOnlyOnItsPage) {
  for (const KeyCase& c : Cases()) {
    for (int page = 0; page < kPageCount; ++page) {
      // The "Reg" and "Big" pages answer the "Stg" page's keys.
      const bool onPage = c.Page == KeyRow::kEveryPage || c.Page == page ||
                          (c.Page == kPageStg && (page == kPageReg || page == kPageBig));
      for (KeyModifiers mods : c.Acting) {
        const auto got = FormKeyDown(page, c.Key, mods);
        if (onPage) {
          // This has to be an ASSERT, because the next line dereferences the optional, which is
          // undefined when it is empty.
          ASSERT_TRUE(got.has_value()) << Name(c, mods) << " on " << page;
          EXPECT_EQ(*got, c.Expected) << Name(c, mods) << " on " << page;
        } else if (got) {
          // The same key may have a row of its own on the other page.
          EXPECT_TRUE(page == kPageStg || page == kPageRecc || page == kPageReg || page == kPageBig)
              << Name(c, mods) << " on " << page;
          // For example, S from the "Recc" cases also acts on the "Stg" page, but there it must
          // give SpeedButtonSta and not SpeedButtonSsSta2.
          EXPECT_NE(*got, c.Expected) << Name(c, mods) << " on " << page;
        }
      }
      for (KeyModifiers mods : c.NotActing) {
        EXPECT_FALSE(FormKeyDown(page, c.Key, mods).has_value()) << Name(c, mods) << " on " << page;
      }
    }
  }
}

TEST(FormKeyDown, KeysWithoutARowDoNothing) {
  for (int page = 0; page < kPageCount; ++page) {
    // The letters are written as int so that the braced list has a single element type; a mix of
    // char and int could not be deduced for the loop.
    for (int key : {int{'J'}, int{'G'}, int{'X'}, int{'0'}, int{'9'}, 0x6E /* keypad decimal */,
                    0x6B /* keypad plus */}) {
      // The "Reg" page starts its zone with G and nudges it with the keypad's plus.
      if (page == kPageReg && (key == 'G' || key == 0x6B)) continue;
      for (KeyModifiers mods : {kNone, kCtrl, kCtrlShift, kCtrlAlt, kAllMods}) {
        EXPECT_FALSE(FormKeyDown(page, key, mods).has_value()) << page << " " << key;
      }
    }
  }
  // Ctrl+B is the night switch's alone.
  for (KeyModifiers mods : {kNone, kShift, kCtrlShift}) {
    EXPECT_FALSE(FormKeyDown(kPageStg, 'B', mods).has_value()) << mods;
  }
  // The page keys of the "Stg" page that the "Recc" page has not.
  for (char key : {'T', 'A', 'D', 'E', 'I', 'L', 'R'}) {
    // Both modifier sets are needed: on the "Stg" page T acts with no modifier, while A, D, E, I,
    // L and R need Ctrl. One set alone would miss a row of the other kind.
    EXPECT_FALSE(FormKeyDown(kPageRecc, key, kCtrl).has_value()) << key;
    EXPECT_FALSE(FormKeyDown(kPageRecc, key, kNone).has_value()) << key;
  }
}

TEST(FormKeyDown, TheCasesCoverTheWholeTableAndNoKeyHasTwoRowsOnAPage) {
  std::set<std::pair<int, int>> seen;
  for (const KeyRow& row : KeyTable()) {
    // insert reports false for a pair already in the set, so a second row for the same page and
    // key fails here.
    EXPECT_TRUE(seen.insert({row.Page, row.Key}).second) << row.Page << " " << row.Key;
    if (row.Page != KeyRow::kEveryPage) {
      EXPECT_FALSE(seen.contains({KeyRow::kEveryPage, row.Key})) << row.Key;
    }
  }
  std::set<std::pair<int, int>> tested;
  for (const KeyCase& c : Cases()) tested.insert({c.Page, c.Key});
  // Equality works both ways: a table row without a case fails, and so does a case whose row has
  // been removed.
  EXPECT_EQ(tested, seen);
  // The "Reg" page answers the "Stg" page's keys: its own must be others.
  for (const KeyRow& row : KeyTable()) {
    // A key in both groups would have two commands on the "Reg" page. This runs in a second loop
    // because seen must already hold every "Stg" row, wherever it stands in the table.
    if (row.Page == kPageReg) {
      EXPECT_FALSE(seen.contains({kPageStg, row.Key})) << row.Key;
    }
  }
}

// CtrlAndAlt asks for its two bits and ignores Shift, whereas CtrlOnly and CtrlShiftOnly refuse
// extra modifiers. Ctrl+Shift therefore fails the first rule for want of Alt, and all three
// together fail CtrlShiftOnly because of Alt.
TEST(ModifiersFit, CtrlAndAltAllowsShiftButNeedsBoth) {
  EXPECT_TRUE(ModifiersFit(ModifierRule::CtrlAndAlt, kCtrlAlt));
  EXPECT_TRUE(ModifiersFit(ModifierRule::CtrlAndAlt, kAllMods));
  EXPECT_FALSE(ModifiersFit(ModifierRule::CtrlAndAlt, kCtrl | kShift));
  EXPECT_FALSE(ModifiersFit(ModifierRule::CtrlAndAlt, kAlt | kShift));
  EXPECT_FALSE(ModifiersFit(ModifierRule::CtrlOnly, kCtrlShift));
  EXPECT_FALSE(ModifiersFit(ModifierRule::CtrlShiftOnly, kAllMods));
  EXPECT_TRUE(ModifiersFit(ModifierRule::Any, kAllMods));
}

}  // namespace
}  // namespace ordax
