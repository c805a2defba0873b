#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/rally_state.h"

namespace ordax {

// The table of stage results: 7 columns by 51 rows of text. Row 0 holds the
// headings, rows 1 to 50 one finished special stage each, used from the top
// without gaps; a row is in use while its "No." cell is not empty.
class ResultsTable {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kRows = 51;
  enum Column { kNo = 0, kTime, kTotal, kDist, kAve, kMax, kNote };

  // Rows and columns outside the table read as empty and ignore writes.
  const std::string& Cell(int column, int row) const;
  void SetCell(int column, int row, std::string text);

  // "No.", "Time", "Total", "Dist", "AVE", "MAX", "Note" into row 0.
  void WriteHeadings();
  // Empties every cell of rows 1 to 50.
  void ClearResults();
  // Rows in use, counted from row 1 down to the first empty "No." cell.
  int RowsInUse() const;

 private:
  static bool Inside(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
  }
  std::array<std::array<std::string, kColumns>, kRows> cells_{};
  std::string empty_;
};

// What a new row shows of the finished stage, copied under FixLock.
struct StageResult {
  Extended SsTime = 0;
  Extended SsTrip = 0;
  Extended SsAve = 0;
  Extended SsMaxSpd = 0;
  std::string SsPathFileName;
};
StageResult TakeStageResult(const RallyState& s);

// "%d:%.2d.%d" of minutes, seconds and tenths under an hour, else
// "%d:%.2d:%.2d.%d" with the hours; the tenths digit as the display split gives it.
std::string StageTimeText(Extended seconds);
// The same forms of a count of tenths of a second, as the Time and Total cells
// hold it.
std::string TenthsCellText(long long tenths);

// Reads a Time cell by its length (m:ss.t, mm:ss.t, h:mm:ss.t, hh:mm:ss.t) into
// tenths of a second; other lengths and fields that are not numbers count 0.
long long TimeCellTenths(std::string_view cell);

// Fills the first free row; false (and nothing changed) when all 50 are used.
// The caller recomputes the totals and saves the table in either case.
bool AddStageRow(ResultsTable& table, const StageResult& stage);

// Rewrites the Total column as running sums of the Time column, from row 1 down
// to the first empty Time cell.
void RecomputeTotals(ResultsTable& table);

}  // namespace ordax
