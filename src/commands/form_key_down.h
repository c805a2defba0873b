#pragma once

#include <optional>

#include "commands/key_table.h"

namespace ordax {

// The window's key preview: what `key` (a virtual-key code) with `held`
// modifiers runs on the page at `pageIndex`, by the key table; nothing for a
// key without a row there or with modifiers that do not fit. The caller runs
// the command and still passes the key on to the focused control.
std::optional<KeyCommand> FormKeyDown(int pageIndex, int key, KeyModifiers held);

}  // namespace ordax
