#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"

namespace ordax {

// Corrections of the armed stage by double-click (PanelSSsta, Ctrl+A;
// PanelSSdist, Ctrl+D). Each changes its one value and what follows from it,
// leaves the phase, trips and statistics alone and logs "<<SS(replace)>>".
// Begin takes FixLock to fill the form and gives nothing when the guard fails
// (no receiver, or no stage armed); End takes it again to apply the texts.

// "SS Start" in "HNN". Under the "FIA" rules the liaison start follows the SS
// start, with its due time, and the entry notes the liaison.
std::optional<KeypadForm> BeginPanelSSstaDblClick(CommandContext& c);
// Drops the entry when the stage started while the dialog was open.
void EndPanelSSstaDblClick(CommandContext& c, const KeypadForm& form);

// "SS Dist" in km.
std::optional<KeypadForm> BeginPanelSSdistDblClick(CommandContext& c);
// Taken even when the stage started while the dialog was open: the distance
// still belongs to that stage.
void EndPanelSSdistDblClick(CommandContext& c, const KeypadForm& form);

}  // namespace ordax
