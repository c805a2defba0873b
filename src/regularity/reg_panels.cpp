#include "regularity/reg_panels.h"

#include <cmath>

#include "display/panel_text.h"
#include "engine/display_rules.h"
#include "engine/text.h"
#include "regularity/reg_texts.h"

namespace ordax {

namespace {

// The start as a time of day to the second: "hh:mm:ss".
void AppendStart(std::string& out, Extended seconds) {
  const long long t = TruncToInt(seconds);
  AppendFormat(out, "%.2d:%.2d:%.2d", t / 3600, t / 60 % 60, t % 60);
}

}  // namespace

RegPanels::RegPanels(ViewSet& view) : view_(view) {
  ids_[kSta] = view.Add("PanelRegSta", Design("00:00:00", kWhite));
  ids_[kTm] = view.Add("PanelRegTm", Design("0:00.0 ", kLightAqua));
  ids_[kTrip] = view.Add("PanelRegTrip", Design("0.00 ", kWhite));
  ids_[kIdeal] = view.Add("PanelRegIdeal", Design("0:00.0 ", kSilver));
  ids_[kDiff] = view.Add("PanelRegDiff", Design("0.0 ", kLime));
  ids_[kDiffM] = view.Add("PanelRegDiffM", Design("0 ", kLime));
  ids_[kAve] = view.Add("PanelRegAve", Design("0.0 ", kYellow));
  ids_[kNext] = view.Add("PanelRegNext", Design("", kSilver));
  ids_[kSpd] = view.Add("PanelRegCurSpd", Design("0.0 ", kSilver));
}

Rgb RegPanels::DiffColor(long long tenths) {
  const long long size = tenths < 0 ? -tenths : tenths;
  if (size <= kGreenTenths) return kLime;
  if (size <= kYellowTenths) return kYellow;
  return kRed;
}

// The average in force at the zone distance and the next change: its distance,
// its average and, while the zone runs, the ideal time left to it, counted up
// to the whole second as the stage countdown counts.
void RegPanels::WriteTable(const RallyData& s, const AverageTable& table, bool countdown) {
  if (table.Empty()) {
    Blank(kAve);
    Blank(kNext);
    return;
  }
  const Extended km = std::isfinite(s.RegTrip) ? s.RegTrip : 0;
  const std::size_t row = table.RowAt(km);
  text_.clear();
  text_ += RegKmhText(table.Row(row));
  text_ += ' ';
  Set(kAve, text_);
  if (row + 1 >= table.Count()) {
    Blank(kNext);
    return;
  }
  const RegRow& next = table.Row(row + 1);
  text_.clear();
  text_ += RegKmText(next);
  text_ += " km \u2192 ";
  text_ += RegKmhText(next);
  if (countdown) {
    // Up to the whole second from the tenth, so that binary noise on an exact
    // figure does not add a second.
    const long long tenths = TenthsHalfUp(table.RowStartTime(row + 1) - table.IdealTime(km));
    const long long seconds = tenths > 0 ? (tenths + 9) / 10 : 0;
    AppendFormat(text_, " in %d:%.2d", seconds / 60, seconds % 60);
  }
  Set(kNext, text_);
}

void RegPanels::WriteFigures(const RallyData& s, const AverageTable& table) {
  text_.clear();
  AppendZoneClock(text_, TenthsHalfUp(s.RegTime));
  text_ += ' ';
  Set(kTm, text_);
  Set(kTrip, TenMetreText(s.RegTrip));
  if (table.Empty()) {
    for (Slot slot : {kIdeal, kDiff, kDiffM}) Blank(slot);
    return;
  }
  text_.clear();
  AppendZoneClock(text_, TenthsHalfUp(s.RegIdeal));
  text_ += ' ';
  Set(kIdeal, text_);
  const long long diff = TenthsHalfUp(s.RegDiff);
  const Rgb color = DiffColor(diff);
  text_.clear();
  AppendSignedTenths(text_, diff);
  text_ += ' ';
  Set(kDiff, text_);
  view_.SetColor(ids_[kDiff], color);
  // Metres ahead of the point the ideal car has reached in the zone time.
  text_.clear();
  AppendSignedWhole(text_, WholeHalfUp((s.RegTrip - table.IdealDistance(s.RegTime)) * 1000));
  text_ += " m ";
  Set(kDiffM, text_);
  view_.SetColor(ids_[kDiffM], color);
}

void RegPanels::Write(const RallyData& s, const AverageTable& table) {
  Set(kSpd, SpeedText(s.GpsSpeed));
  switch (s.RegPhase) {
    case kRegNone:
      if (s.RegTime > 0) {
        // The last zone as it finished.
        text_.clear();
        AppendStart(text_, s.RegStartTime);
        Set(kSta, text_);
        WriteFigures(s, table);
      } else {
        for (Slot slot : {kSta, kTm, kTrip, kIdeal, kDiff, kDiffM}) Blank(slot);
      }
      WriteTable(s, table, false);
      break;
    case kRegArmed: {
      Set(kSta, Format("%.2d:%.2d:00", s.RegStartHour, s.RegStartMin));
      // Whole seconds to the start; a start after midnight counts across it.
      Extended c = s.RegStartTime - std::trunc(s.GpsTime);
      if (c < 0) c += kSecondsPerDay;
      text_.clear();
      AppendZoneClock(text_, TenthsHalfUp(c));
      text_ += ' ';
      Set(kTm, text_);
      Set(kTrip, "0.00 ");
      for (Slot slot : {kIdeal, kDiff, kDiffM}) Blank(slot);
      WriteTable(s, table, false);
      break;
    }
    case kRegRunning:
      text_.clear();
      AppendStart(text_, s.RegStartTime);
      Set(kSta, text_);
      WriteFigures(s, table);
      WriteTable(s, table, true);
      break;
    default:
      break;
  }
}

}  // namespace ordax
