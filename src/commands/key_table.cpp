#include "commands/key_table.h"

#include <array>

#include "display/pages.h"

namespace ordax {

bool ModifiersFit(ModifierRule rule, KeyModifiers held) {
  switch (rule) {
    case ModifierRule::Any:
      return true;
    case ModifierRule::CtrlOnly:
      return held == kModCtrl;
    case ModifierRule::CtrlShiftOnly:
      return held == (kModCtrl | kModShift);
    case ModifierRule::CtrlAndAlt:
      return (held & (kModCtrl | kModAlt)) == (kModCtrl | kModAlt);
  }
  return false;
}

namespace {

using enum ModifierRule;
constexpr int kAll = KeyRow::kEveryPage;

constexpr KeyCommand Press(std::string_view control) {
  return {control, Gesture::Press};
}
constexpr KeyCommand DblClick(std::string_view control) {
  return {control, Gesture::DblClick};
}

constexpr std::array kRows = {
    // Every page: the counting direction, the map range, the night colours.
    KeyRow{vk::kOemPlus, CtrlShiftOnly, kAll, Press("SpeedButtonPlus")},
    KeyRow{vk::kOemMinus, CtrlShiftOnly, kAll, Press("SpeedButtonMinus")},
    KeyRow{'N', CtrlShiftOnly, kAll, Press("SpeedButtonNeutral")},
    KeyRow{'W', Any, kAll, Press("SpeedButtonW")},
    KeyRow{'Z', Any, kAll, Press("SpeedButtonZ")},
    // The night colours: Ctrl+B, a letter no page has a row for.
    KeyRow{'B', CtrlOnly, kAll, Press("SpeedButtonNight")},

    // "Stg".
    KeyRow{'P', CtrlOnly, kPageStg, DblClick("PanelTrgMap")},
    KeyRow{'S', Any, kPageStg, Press("SpeedButtonSta")},
    KeyRow{'F', Any, kPageStg, Press("SpeedButtonFin")},
    KeyRow{vk::kReturn, Any, kPageStg, Press("SpeedButtonFin")},
    KeyRow{'C', CtrlAndAlt, kPageStg, Press("SpeedButtonFin")},
    KeyRow{'T', Any, kPageStg, Press("SpeedButtonTc")},
    KeyRow{'M', Any, kPageStg, Press("SpeedButtonSsMap")},
    KeyRow{'Q', Any, kPageStg, Press("SpeedButtonSsMap")},
    KeyRow{vk::kSpace, Any, kPageStg, Press("SpeedButtonMark")},
    KeyRow{'A', CtrlOnly, kPageStg, DblClick("PanelSSsta")},
    KeyRow{'D', CtrlOnly, kPageStg, DblClick("PanelSSdist")},
    KeyRow{'E', CtrlOnly, kPageStg, DblClick("PanelSStm")},
    KeyRow{'I', CtrlOnly, kPageStg, DblClick("PanelTrgDist")},
    KeyRow{'L', CtrlOnly, kPageStg, DblClick("PanelTcSta")},
    KeyRow{'R', CtrlOnly, kPageStg, DblClick("PanelTrgTm")},

    // "Recc". The run start sets the map range to 200 itself, also when the
    // run does not start.
    KeyRow{'P', CtrlOnly, kPageRecc, DblClick("PanelTrgMap2")},
    KeyRow{'S', Any, kPageRecc, Press("SpeedButtonSsSta2")},
    KeyRow{'F', Any, kPageRecc, Press("SpeedButtonSsFin2")},
    KeyRow{vk::kReturn, Any, kPageRecc, Press("SpeedButtonSsFin2")},
    KeyRow{'M', Any, kPageRecc, Press("SpeedButtonReccMap")},
    KeyRow{vk::kSpace, Any, kPageRecc, Press("SpeedButtonTrip")},
    KeyRow{'Q', Any, kPageRecc, Press("SpeedButtonTrip")},
    KeyRow{'C', CtrlAndAlt, kPageRecc, Press("SpeedButtonTrip")},

    // "Reg", beside the keys of "Stg": G starts the zone, H ends it, the numeric
    // keypad's plus and minus (a rally remote's keys) move the zone distance by
    // 10 m, K sets it, V opens the average table. The main keyboard's plus and
    // minus stay the counting direction's.
    KeyRow{'G', Any, kPageReg, Press("SpeedButtonRegSta")},
    KeyRow{'H', Any, kPageReg, Press("SpeedButtonRegFin")},
    KeyRow{vk::kAdd, Any, kPageReg, Press("SpeedButtonRegPlus")},
    KeyRow{vk::kSubtract, Any, kPageReg, Press("SpeedButtonRegMinus")},
    KeyRow{'K', Any, kPageReg, Press("SpeedButtonRegKm")},
    KeyRow{'V', Any, kPageReg, Press("SpeedButtonRegTable")},
};

// The "Reg" and "Big" pages are worked beside the "Stg" page: they answer that
// page's keys.
bool RowActsOn(int rowPage, int pageIndex) {
  return rowPage == KeyRow::kEveryPage || rowPage == pageIndex ||
         (rowPage == kPageStg && (pageIndex == kPageReg || pageIndex == kPageBig));
}

}  // namespace

std::span<const KeyRow> KeyTable() {
  return kRows;
}

std::optional<KeyCommand> FormKeyDown(int pageIndex, int key, KeyModifiers held) {
  for (const KeyRow& row : KeyTable()) {
    if (row.Key != key) continue;
    if (!RowActsOn(row.Page, pageIndex)) continue;
    if (ModifiersFit(row.Modifiers, held)) return row.Command;
  }
  return std::nullopt;
}

}  // namespace ordax
