/*
 * Finds the command for a key press: the first table row whose key, page and modifiers all fit
 * wins.
 */
#include "commands/form_key_down.h"

namespace ordax {

std::optional<KeyCommand> FormKeyDown(int pageIndex, int key, KeyModifiers held) {
  for (const KeyRow& row : KeyTable()) {
    if (row.Key != key) continue;
    if (row.Page != KeyRow::kEveryPage && row.Page != pageIndex) continue;
    if (ModifiersFit(row.Modifiers, held)) return row.Command;
  }
  return std::nullopt;
}

}  // namespace ordax
