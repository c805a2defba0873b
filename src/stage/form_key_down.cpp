#include "stage/form_key_down.h"

#include "display/pages.h"

namespace ordax {

namespace {

// The "Reg" page is worked beside the "Stg" page: it answers that page's keys.
bool RowActsOn(int rowPage, int pageIndex) {
  return rowPage == KeyRow::kEveryPage || rowPage == pageIndex ||
         (rowPage == kPageStg && pageIndex == kPageReg);
}

}  // namespace

std::optional<KeyCommand> FormKeyDown(int pageIndex, int key, KeyModifiers held) {
  for (const KeyRow& row : KeyTable()) {
    if (row.Key != key) continue;
    if (!RowActsOn(row.Page, pageIndex)) continue;
    if (ModifiersFit(row.Modifiers, held)) return row.Command;
  }
  return std::nullopt;
}

}  // namespace ordax
