/*
 * Checks and stores the rows of an average speed table and converts between distance and ideal
 * time. Rows are kept as whole metres and hundredths of km/h, each giving the speed from its
 * distance to the next row's. Assigning a table precomputes the time at which each row starts, so
 * both conversions find the row and then calculate within it alone.
 */
#include "regularity/average_table.h"

#include "engine/text.h"

namespace ordax {

namespace {

// Rounds a non-negative decimal to a whole number of 1/scale, half up; false
// when it does not fit a row's range.
bool ScaledValue(std::string_view text, Extended scale, long long limit, long long& out,
                 bool& tooLarge) {
  Extended v = 0;
  tooLarge = false;
  if (!ReadDecimal(text, v)) return false;
  // Any negative becomes -1, which reads as a number here and is then refused by CheckRow with the
  // fitting message.
  if (v < 0) {
    out = -1;
    return true;
  }
  // Compared before the conversion, so a huge input never reaches the integer.
  if (v * scale > static_cast<Extended>(limit) + 0.5L) {
    tooLarge = true;
    return true;
  }
  out = TruncToInt(v * scale + 0.5L);
  return true;
}

}  // namespace

// Checks a row against those before it; an empty text means accepted. Requiring a speed above zero
// also keeps the later divisions by speed valid.
std::string AverageTable::CheckRow(std::span<const RegRow> rows, const RegRow& row) {
  if (rows.size() >= kMaxRows) return "平均速度表は50行までです";
  if (row.Metres < 0 || row.Metres > kMaxMetres) return "距離は0.00から9999.99kmまでです";
  if (row.CentiKmh <= 0) return "平均速度は0より大きくしてください";
  if (row.CentiKmh > kMaxCentiKmh) return "平均速度は999.99km/hまでです";
  if (rows.empty()) {
    if (row.Metres != 0) return "最初の行は0.00kmからです";
  } else if (row.Metres <= rows.back().Metres) {
    return "距離は前の行より大きくしてください";
  }
  return {};
}

std::string AverageTable::ReadRow(std::span<const RegRow> rows, std::string_view km,
                                  std::string_view kmh, RegRow& out) {
  RegRow row;
  bool tooLarge = false;
  if (!ScaledValue(km, 1000, kMaxMetres, row.Metres, tooLarge)) return "距離が数値ではありません";
  // One past the limit, so that CheckRow words the refusal.
  if (tooLarge) row.Metres = kMaxMetres + 1;
  if (!ScaledValue(kmh, 100, kMaxCentiKmh, row.CentiKmh, tooLarge)) {
    return "平均速度が数値ではありません";
  }
  if (tooLarge) row.CentiKmh = kMaxCentiKmh + 1;
  std::string refusal = CheckRow(rows, row);
  // The caller's row is left alone on a refusal.
  if (refusal.empty()) out = row;
  return refusal;
}

bool AverageTable::Assign(std::span<const RegRow> rows) {
  if (rows.size() > kMaxRows) return false;
  // Every row is checked before anything is stored, so a refused table leaves the current one
  // intact.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!CheckRow(rows.first(i), rows[i]).empty()) return false;
  }
  count_ = rows.size();
  Extended t = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    rows_[i] = rows[i];
    // The previous row's stretch at its own speed: with 0 km at 60 and 10 km at 40, row 1 starts
    // at 600 s.
    if (i > 0) t += (rows_[i].Km() - rows_[i - 1].Km()) / rows_[i - 1].Kmh() * 3600;
    startSeconds_[i] = t;
  }
  return true;
}

std::size_t AverageTable::RowAt(Extended km) const {
  std::size_t i = 0;
  while (i + 1 < count_ && rows_[i + 1].Km() <= km) ++i;
  // A distance exactly on a boundary belongs to the row that starts there.
  return i;
}

Extended AverageTable::IdealTime(Extended km) const {
  if (count_ == 0) return 0;
  const std::size_t i = km <= 0 ? 0 : RowAt(km);
  // In that table 15 km gives 600 + 5 / 40 * 3600 = 1050 s. Negative distances extend the first
  // row, and distances past the last start extend the last.
  return startSeconds_[i] + (km - rows_[i].Km()) / rows_[i].Kmh() * 3600;
}

Extended AverageTable::IdealDistance(Extended seconds) const {
  if (count_ == 0) return 0;
  std::size_t i = 0;
  if (seconds > 0) {
    while (i + 1 < count_ && startSeconds_[i + 1] <= seconds) ++i;
  }
  // The inverse of IdealTime: 1050 s gives 10 + 450 * 40 / 3600 = 15 km.
  return rows_[i].Km() + (seconds - startSeconds_[i]) * rows_[i].Kmh() / 3600;
}

std::string RegKmText(const RegRow& row) {
  // The third decimal appears only when needed: 12340 m reads 12.34, 12345 m reads 12.345.
  if (row.Metres % 10 == 0) return Format("%.2f", row.Km());
  return Format("%.3f", row.Km());
}

std::string RegKmhText(const RegRow& row) {
  if (row.CentiKmh % 10 == 0) return Format("%.1f", row.Kmh());
  return Format("%.2f", row.Kmh());
}

}  // namespace ordax
