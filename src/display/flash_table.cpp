/*
 * Ends flashes in two steps: CountDown needs the state's guard, lowers the counters and collects
 * the finished rows as bits, and Write uses those bits to change the view without the guard. A
 * row's position in the table is its bit number.
 */
#include "display/flash_table.h"

namespace ordax {

namespace {

ControlView EventPanel(std::string_view caption, Rgb color) {
  return Design(caption, color, false);
}

}  // namespace

FlashTable::FlashTable(ViewSet& view) : view_(view) {
  ControlView start = EventPanel("Start", kWhite);
  start.Background = kRed;
  rows_ = {{
      {view.Add("PanelSSMapEvent", EventPanel("Map", kYellow)), false, &RallyData::MapPanelCount},
      {view.Add("PanelTcEvent", EventPanel("TC", kLime)), false, &RallyData::TcPanelCount},
      {view.Add("PanelSs", start), false, &RallyData::SsPanelCount},
      // The grey mark button keeps its caption; the Recc page's buttons have none.
      {view.Add("SpeedButtonMark", Design("Mark")), true, &RallyData::MarkButtonCount},
      {view.Add("SpeedButtonReccMap", Design("")), true, &RallyData::MapPanelCount},
      {view.Add("SpeedButtonTrip", Design("")), true, &RallyData::TripButtonCount},
      {view.Add("SpeedButtonSsSta2", Design("")), true, &RallyData::ReccStaButtonCount},
      {view.Add("SpeedButtonSsFin2", Design("")), true, &RallyData::ReccFinButtonCount},
  }};
}

// With both map controls flashing from a count of 10, the fifth tick takes it from 2 to 1 for row
// 0 and from 1 to 0 for row 4, which ends; row 0 ends on the sixth, its count already 0.
FlashTable::Rows FlashTable::CountDown(const FixGuard& g) const {
  RallyData& s = g.State();
  Rows ended = 0;
  for (int i = 0; i < kRows; ++i) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    if (view_[row.Control].Visible == row.NormalVisible) continue;
    Integer& count = s.*row.Counter;
    if (count > 0) --count;
    if (count <= 0) ended = static_cast<Rows>(ended | (1u << i));
  }
  return ended;
}

void FlashTable::Write(Rows rows) {
  for (int i = 0; i < kRows; ++i) {
    if ((rows >> i & 1u) == 0) continue;
    const Row& row = rows_[static_cast<std::size_t>(i)];
    view_.SetVisible(row.Control, row.NormalVisible);
  }
}

}  // namespace ordax
