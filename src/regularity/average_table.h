#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/types.h"

namespace ordax {

// One row of a regularity zone's average table: from this road-book distance on,
// this average is in force. Held in whole metres and hundredths of a km/h, the
// precision a road book gives, so that the file, the dialog and the arithmetic
// hold the very same numbers.
struct RegRow {
  long long Metres = 0;
  long long CentiKmh = 0;

  Extended Km() const { return static_cast<Extended>(Metres) / 1000; }
  Extended Kmh() const { return static_cast<Extended>(CentiKmh) / 100; }
  friend bool operator==(const RegRow&, const RegRow&) = default;
};

// Up to 50 rows, the first from 0.00 km, each farther than the one before, every
// average above 0, and the ideal time and distance of a zone driven at them.
class AverageTable {
 public:
  static constexpr std::size_t kMaxRows = 50;
  // Beyond these a figure is a typing error: no zone is that long or that fast.
  static constexpr long long kMaxMetres = 9'999'999;
  static constexpr long long kMaxCentiKmh = 99'999;

  // Reads the next row's two texts (km, km/h) after `rows`, rounded to the metre
  // and to 0.01 km/h. Returns the refusal the co-driver reads, empty when `out`
  // is taken: a text that is no number, a first row not from 0.00, a distance
  // not above the row before, an average of 0 or below, a figure out of range,
  // a table that is full.
  static std::string ReadRow(std::span<const RegRow> rows, std::string_view km,
                             std::string_view kmh, RegRow& out);
  // The same check of a row already read.
  static std::string CheckRow(std::span<const RegRow> rows, const RegRow& row);

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  std::span<const RegRow> Rows() const { return {rows_.data(), count_}; }
  const RegRow& Row(std::size_t i) const { return rows_[i]; }

  // Replaces the rows with `rows`, which must pass CheckRow one after the other;
  // false (and the table unchanged) when they do not.
  bool Assign(std::span<const RegRow> rows);
  void Clear() { count_ = 0; }

  // The ideal time in seconds to cover `km` from the start: the sum over the
  // rows of the part of [0, km] each row covers, divided by its average. Before
  // the start (a distance below 0) the first average holds going back, so the
  // seconds and the metres of a car short of the line agree. 0 without rows.
  Extended IdealTime(Extended km) const;
  // The ideal distance in km at `seconds` after the start, the inverse of
  // IdealTime.
  Extended IdealDistance(Extended seconds) const;
  // The row in force at `km`: the last one whose distance is not above it (the
  // first below the start). Only with rows.
  std::size_t RowAt(Extended km) const;
  // The ideal time at the start of row `i`.
  Extended RowStartTime(std::size_t i) const { return startSeconds_[i]; }

 private:
  std::array<RegRow, kMaxRows> rows_{};
  std::array<Extended, kMaxRows> startSeconds_{};
  std::size_t count_ = 0;
};

// "%.2f" of a row's distance, or "%.3f" where it is not a whole ten metres;
// "%.1f" of its average, or "%.2f" where the hundredths count. The file and the
// dialog write rows so.
std::string RegKmText(const RegRow& row);
std::string RegKmhText(const RegRow& row);

}  // namespace ordax
