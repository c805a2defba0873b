/*
 * Holds the stage results as text and turns stage figures into cells and Time cells back into
 * numbers. A finished stage is copied out by TakeStageResult, AddStageRow writes it into the first
 * free row, and RecomputeTotals must run afterwards because the new row's Total is not filled
 * here. Times are summed as whole tenths of a second, so the text forms written by TenthsText and
 * the lengths read by TimeCellTenths have to stay in step.
 */
#include "results/results_table.h"

#include "engine/display_rules.h"
#include "engine/text.h"

namespace ordax {

const std::string& ResultsTable::Cell(int column, int row) const {
  // The reference returned for a place outside the table is to a member, so it lives as long as
  // the table does.
  if (!Inside(column, row)) return empty_;
  return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void ResultsTable::SetCell(int column, int row, std::string text) {
  if (!Inside(column, row)) return;
  cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
}

void ResultsTable::WriteHeadings() {
  static constexpr const char* kHeadings[kColumns] = {"No.", "Time", "Total", "Dist",
                                                      "AVE", "MAX",  "Note"};
  for (int c = 0; c < kColumns; ++c) SetCell(c, 0, kHeadings[c]);
}

void ResultsTable::ClearResults() {
  // Starts at row 1 so that the headings survive.
  for (int r = 1; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) SetCell(c, r, {});
  }
}

int ResultsTable::RowsInUse() const {
  // Counting ends at the first gap: with rows 1, 2 and 4 filled the result is 2.
  int rows = 0;
  while (rows + 1 < kRows && !Cell(kNo, rows + 1).empty()) ++rows;
  return rows;
}

StageResult TakeStageResult(const RallyState& s) {
  return {s.SsTime, s.SsTrip, s.SsAve, s.SsMaxSpd, s.SsPathFileName};
}

namespace {

std::string TenthsText(long long hours, long long minutes, long long seconds, long long tenths) {
  if (hours == 0) return Format("%d:%.2d.%d", minutes, seconds, tenths);
  return Format("%d:%.2d:%.2d.%d", hours, minutes, seconds, tenths);
}

// A whole number at 1-based positions [from, from + len), 0 when it is not one.
long long Digits(std::string_view text, std::size_t from, std::size_t len) {
  long long v = 0;
  // A bad part counts 0 by itself while the others still count. `from` must be at least 1 and
  // within the text; the switch on the cell's length sees to that.
  if (!ReadInteger(text.substr(from - 1, len), v)) return 0;
  return v;
}

std::string NameWithoutFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string StageTimeText(Extended seconds) {
  const ClockSplit c = SplitClock(seconds);
  return TenthsText(c.Hours, c.Minutes, c.Seconds, c.Tenths);
}

std::string TenthsCellText(long long tenths) {
  // 37254 tenths split into 1 h, 62 % 60 = 2 min, 3725 % 60 = 5 s and 4 tenths, giving
  // "1:02:05.4".
  return TenthsText(tenths / 36000, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
}

long long TimeCellTenths(std::string_view cell) {
  long long h = 0, m = 0, s = 0, t = 0;
  switch (cell.size()) {
    case 6:  // m:ss.t
      m = Digits(cell, 1, 1), s = Digits(cell, 3, 2), t = Digits(cell, 6, 1);
      break;
    case 7:  // mm:ss.t
      m = Digits(cell, 1, 2), s = Digits(cell, 4, 2), t = Digits(cell, 7, 1);
      break;
    case 9:  // h:mm:ss.t
      h = Digits(cell, 1, 1), m = Digits(cell, 3, 2), s = Digits(cell, 6, 2),
      t = Digits(cell, 9, 1);
      break;
    case 10:  // hh:mm:ss.t
      h = Digits(cell, 1, 2), m = Digits(cell, 4, 2), s = Digits(cell, 7, 2),
      t = Digits(cell, 10, 1);
      break;
    default:
      return 0;
  }
  // "1:02:05.4" has 9 characters and gives ((1 * 60 + 2) * 60 + 5) * 10 + 4 = 37254, the inverse
  // of TenthsCellText.
  return ((h * 60 + m) * 60 + s) * 10 + t;
}

bool AddStageRow(ResultsTable& table, const StageResult& stage) {
  int row = 1;
  while (row < ResultsTable::kRows && !table.Cell(ResultsTable::kNo, row).empty()) ++row;
  // With rows 1 to 50 used the search ends at 51, and this return comes before the first write.
  if (row >= ResultsTable::kRows) return false;
  table.SetCell(ResultsTable::kNo, row, Format("%d", row));
  table.SetCell(ResultsTable::kTime, row, StageTimeText(stage.SsTime));
  table.SetCell(ResultsTable::kDist, row, Format("%.2f", TenMetreValue(stage.SsTrip)));
  table.SetCell(ResultsTable::kAve, row, Format("%.1f", stage.SsAve));
  table.SetCell(ResultsTable::kMax, row, Format("%.1f", stage.SsMaxSpd));
  table.SetCell(ResultsTable::kNote, row, NameWithoutFolder(stage.SsPathFileName));
  return true;
}

void RecomputeTotals(ResultsTable& table) {
  long long sum = 0;
  for (int row = 1; row < ResultsTable::kRows; ++row) {
    const std::string& time = table.Cell(ResultsTable::kTime, row);
    // A Time of a single blank, as the file reader stores an empty field, is not empty: it adds 0
    // and the sums go on.
    if (time.empty()) break;
    sum += TimeCellTenths(time);
    table.SetCell(ResultsTable::kTotal, row, TenthsCellText(sum));
  }
}

}  // namespace ordax
