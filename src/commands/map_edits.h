#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"
#include "display/view_set.h"
#include "engine/types.h"

namespace ordax {

// The road-book side of the map legs, editable at any time and never logged.
// Begin takes FixLock to fill the form, End takes it again to apply it.

// "Map Dist" in km, the road-book distance to the next map point
// (PanelTrgMap on the Stg page, PanelTrgMap2 on the Recc page, Ctrl+P).
std::optional<KeypadForm> BeginPanelTrgMapDblClick(CommandContext& c);
void EndPanelTrgMapDblClick(CommandContext& c, const KeypadForm& form);

// "Map K", the map factor (PanelMapTripStack on the Stg page,
// PanelMapTripStack2 on the Recc page). After a completed map leg the form
// carries the K calculator: the leg in road-book km as MapStack and as the
// proposed EditOD, for the co-driver to overwrite with the road book's figure
// and press "=" (SpeedButtonCalKClick).
std::optional<KeypadForm> BeginPanelMapTripStackDblClick(CommandContext& c);
// Edit as a decimal number becomes MapK; 0 and text that is no number give 1.0,
// since the meters are divided by it. Negative factors are taken as typed.
// LabelMapK and LabelMapK2 show the new factor.
void EndPanelMapTripStackDblClick(CommandContext& c, const KeypadForm& form);

// "K=%.6f" into LabelMapK and LabelMapK2, added to the view in their design
// state ("K=1.000000") when not there yet. Also for start-up, once the settings
// have set MapK.
void WriteMapKLabels(ViewSet& view, Extended mapK);

}  // namespace ordax
