#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace ordax {

// The tabs of PageControl1 by index; the tick tells the pages apart by it.
enum PageIndex : int {
  kPageStg = 0,   // TabSheetRecc
  kPageRecc = 1,  // TabSheetSS
  kPageGps = 2,   // TabSheetGps, selected at program start
  kPageLog = 3,   // TabSheetLog
  kPageData = 4,  // TabSheetData
  kPageReg = 5,   // TabSheetReg: the regularity zone, after the others so they keep their places
  kPageBig = 6,   // TabSheetBig: the Stg page's main figures in large type
};
constexpr int kPageCount = 7;

// The tab captions, by index.
constexpr std::array<std::string_view, kPageCount> kPageCaptions = {"Stg",  "Recc", "GPS", "Log",
                                                                    "Data", "Reg",  "Big"};

// The index of the tab with `caption`; nothing for a caption no tab has.
inline std::optional<int> PageIndexOfCaption(std::string_view caption) {
  for (int i = 0; i < kPageCount; ++i) {
    if (kPageCaptions[static_cast<std::size_t>(i)] == caption) return i;
  }
  return std::nullopt;
}

}  // namespace ordax
