#pragma once

#include <array>
#include <span>
#include <string>

#include "display/view_set.h"
#include "engine/rally_state.h"
#include "regularity/average_table.h"

namespace ordax {

// The Reg page: ahead (+) or behind (-) in seconds and in metres, coloured by
// how far off the ideal the car is; the average in force and the next change
// with the ideal time left to it; zone time (the countdown while the start
// waits), zone distance and the ideal time at that distance; the start; the
// current speed. The texts are built in strings kept from tick to tick, so a
// refresh allocates nothing once they have grown.
class RegPanels {
 public:
  // Within these many seconds off the ideal the figures are green, then yellow,
  // beyond red.
  static constexpr long long kGreenTenths = 10;
  static constexpr long long kYellowTenths = 50;

  explicit RegPanels(ViewSet& view);

  void Write(const RallyData& s, const AverageTable& table);
  std::span<const ViewSet::Id> Controls() const { return ids_; }

  // The colour of a difference of `tenths` of a second, as shown.
  static Rgb DiffColor(long long tenths);

 private:
  enum Slot { kSta, kTm, kTrip, kIdeal, kDiff, kDiffM, kAve, kNext, kSpd, kCount };

  void Set(Slot slot, const std::string& text) { view_.SetCaption(ids_[slot], text); }
  void Blank(Slot slot) { view_.SetCaption(ids_[slot], ""); }
  void WriteTable(const RallyData& s, const AverageTable& table, bool countdown);
  void WriteFigures(const RallyData& s, const AverageTable& table);

  ViewSet& view_;
  std::array<ViewSet::Id, kCount> ids_{};
  std::string text_;
};

}  // namespace ordax
