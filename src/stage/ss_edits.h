#pragma once

#include <optional>

#include "stage/keypad_form.h"
#include "stage/stage_context.h"

namespace ordax {

// Corrections of the armed stage by double-click (PanelSSsta, Ctrl+A;
// PanelSSdist, Ctrl+D). Each changes its one value and what follows from it,
// leaves the phase, trips and statistics alone and logs "<<SS(replace)>>".
// Begin takes FixLock to fill the form and gives nothing when the guard fails
// (no receiver, or no stage armed); End takes it again to apply the texts.

// "SS Start" in "HNN". Under the "FIA" rules the liaison start follows the SS
// start, with its due time, and the entry notes the liaison.
std::optional<KeypadForm> BeginPanelSSstaDblClick(StageContext& c);
// Drops the entry when the stage started while the dialog was open.
void EndPanelSSstaDblClick(StageContext& c, const KeypadForm& form);

// "SS Dist" in km.
std::optional<KeypadForm> BeginPanelSSdistDblClick(StageContext& c);
// Taken even when the stage started while the dialog was open: the distance
// still belongs to that stage.
void EndPanelSSdistDblClick(StageContext& c, const KeypadForm& form);

}  // namespace ordax
