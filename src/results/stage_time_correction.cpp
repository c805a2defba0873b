#include "results/stage_time_correction.h"

#include <mutex>

#include "engine/display_rules.h"
#include "engine/tc_start.h"
#include "engine/text.h"
#include "results/results_table_file.h"

namespace ordax {

namespace {

// The whole number at 1-based positions [from, from + len).
bool Field(std::string_view text, std::size_t from, std::size_t len, long long& out) {
  return ReadInteger(text.substr(from - 1, len), out);
}

// A plain decimal number as the keypad types it: blanks around, an optional
// sign, digits with at most one point.
struct TypedNumber {
  bool Negative = false;
  std::string_view Whole;     // the digits before the point
  std::string_view Fraction;  // and after it
};
std::optional<TypedNumber> ReadTypedNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  TypedNumber n;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    n.Negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  n.Whole = text.substr(0, point);
  if (point != std::string_view::npos) n.Fraction = text.substr(point + 1);
  auto digits = [](std::string_view d) {
    for (const char c : d) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  if (!digits(n.Whole) || !digits(n.Fraction) || (n.Whole.empty() && n.Fraction.empty())) {
    return std::nullopt;
  }
  return n;
}

// The stage time of a typed HHMMSS.S: H = trunc(V / 10000), M = trunc((V -
// 10000 H) / 100), the seconds V - 10000 H - 100 M rounded half up to a tenth,
// trunc(x * 10 + 0.5) / 10, worked on the typed digits themselves: in binary
// 130.45 is a little less than itself and would round down. Nothing for more
// whole digits than any clock has.
std::optional<Extended> TypedStageTime(const TypedNumber& n) {
  std::string_view whole = n.Whole;
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  if (whole.size() > 18) return std::nullopt;
  long long v = 0;
  for (const char c : whole) v = v * 10 + (c - '0');
  auto digit = [&](std::size_t i) { return i < n.Fraction.size() ? n.Fraction[i] - '0' : 0; };
  const long long hours = v / 10000;
  const long long minutes = v % 10000 / 100;
  // x * 10 = p + g with p whole and g the digits after the hundredths' place;
  // adding the half and cutting toward zero turns on whether g reaches 0.5.
  const long long p = v % 100 * 10 + digit(0);
  const bool half = digit(1) >= 5;
  long long tenths = p + (half ? 1 : 0);
  if (n.Negative) tenths = half ? -p : (p > 0 ? -(p - 1) : 0);
  const long long sign = n.Negative ? -1 : 1;
  return static_cast<Extended>(tenths) / 10 + 3600.0L * static_cast<Extended>(sign * hours) +
         60.0L * static_cast<Extended>(sign * minutes);
}

Extended WrapDay(Extended t) {
  return t > kSecondsPerDay ? t - kSecondsPerDay : t;
}

}  // namespace

std::optional<std::string> StringGridSsPreset(const ResultsTable& table, int row) {
  if (row < 1 || row >= ResultsTable::kRows || table.Cell(ResultsTable::kNo, row).empty()) {
    return std::nullopt;
  }
  std::string preset;
  for (const char c : table.Cell(ResultsTable::kTime, row)) {
    if (c != ':') preset.push_back(c);
  }
  return preset;
}

std::optional<long long> ParseGridTimeEntry(std::string_view text) {
  long long h = 0, m = 0, s = 0, t = 0;
  bool ok = true;
  switch (text.size()) {
    case 1:
      ok = text == "0";
      break;
    case 5:
      ok = Field(text, 1, 1, m) && Field(text, 2, 2, s) && Field(text, 5, 1, t);
      break;
    case 6:
      ok = Field(text, 1, 2, m) && Field(text, 3, 2, s) && Field(text, 6, 1, t);
      break;
    case 7:
      ok = Field(text, 1, 1, h) && Field(text, 2, 2, m) && Field(text, 4, 2, s) &&
           Field(text, 7, 1, t);
      break;
    case 8:
      ok = Field(text, 1, 2, h) && Field(text, 3, 2, m) && Field(text, 5, 2, s) &&
           Field(text, 8, 1, t);
      break;
    default:
      ok = false;
  }
  if (!ok) return std::nullopt;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || t < 0 || t > 9) return std::nullopt;
  return ((h * 60 + m) * 60 + s) * 10 + t;
}

bool StringGridSsApply(ResultsTable& table, int row, std::string_view text,
                       const std::string& dataFolder, std::string& error) {
  if (row < 1 || row >= ResultsTable::kRows || table.Cell(ResultsTable::kNo, row).empty()) {
    return true;
  }
  if (const std::optional<long long> tenths = ParseGridTimeEntry(text)) {
    table.SetCell(ResultsTable::kTime, row, TenthsCellText(*tenths));
  }
  RecomputeTotals(table);
  return SaveResultsTable(dataFolder, table, error);
}

std::optional<std::string> PanelSStmPreset(RallyState& s) {
  const FixGuard guard(s);
  if (!s.GpsConnected || s.SsPhase != kSsLiaison || !(s.SsTime > 0)) return std::nullopt;
  const ClockSplit c = SplitClock(s.SsTime);
  if (c.Hours == 0) return Format("%d%.2d.%d", c.Minutes, c.Seconds, c.Tenths);
  return Format("%d%.2d%.2d.%d", c.Hours, c.Minutes, c.Seconds, c.Tenths);
}

bool PanelSStmApply(RallyState& s, ResultsTable& table, std::string_view text,
                    const std::string& dataFolder, std::string& error) {
  // The reader gives 0 for any text that is not a number; taking that as a
  // stage time of zero would wipe the real one, so such an entry is refused.
  const std::optional<TypedNumber> typed = ReadTypedNumber(text);
  if (!typed) return false;
  const std::optional<Extended> time = TypedStageTime(*typed);
  if (!time) return false;

  Extended ssTime = 0, ssAve = 0;
  {
    const FixGuard guard(s);
    s.SsTime = *time;
    const Extended oldFinish = s.SsFinTime;
    s.SsFinTime = WrapDay(s.SsStartTime + s.SsTime);
    if (!s.FiaRules) {
      // Only a TC start that was derived from the old finish follows it; one the
      // user set is left alone.
      if (NextWholeMinute(oldFinish) == HourMinute{s.TcStartHour, s.TcStartMin}) {
        SetTcStart(guard, NextWholeMinute(s.SsFinTime));
      }
    }
    if (s.SsTime > 0) s.SsAve = s.SsTrip / (s.SsTime / 3600);
    ssTime = s.SsTime;
    ssAve = s.SsAve;
  }

  int row = ResultsTable::kRows - 1;
  while (row >= 1 && table.Cell(ResultsTable::kTime, row).empty()) --row;
  if (row < 1) return true;
  table.SetCell(ResultsTable::kTime, row, StageTimeText(ssTime));
  table.SetCell(ResultsTable::kAve, row, Format("%.1f", ssAve));
  RecomputeTotals(table);
  SaveResultsTable(dataFolder, table, error);
  return true;
}

}  // namespace ordax
