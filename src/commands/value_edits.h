#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"
#include "display/view_set.h"
#include "engine/types.h"

namespace ordax {

// The stage, liaison and road-book values corrected by a double click on their
// panel (or its Ctrl key), each in two halves around the TOKBottomDlg dialog.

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

// Corrections of the liaison by double-click (PanelTcSta, Ctrl+L; PanelTrgTm,
// Ctrl+R; PanelTrgDist, Ctrl+I). Each changes its one value, the due time and
// target average that follow from it, and logs "<<TC(replace)>>" with the
// liaison's start, target and due time and its distance and average. Begin
// takes FixLock to fill the form and gives nothing when the guard fails; End
// takes it again to apply the texts.

// "TC Start" in "HNN"; refused without a receiver and, under the "FIA" rules,
// while the stage runs, as the liaison start is the SS start then.
std::optional<KeypadForm> BeginPanelTcStaDblClick(CommandContext& c);
void EndPanelTcStaDblClick(CommandContext& c, const KeypadForm& form);

// "TC TrgTm" in whole minutes; refused without a receiver. A target of 0 keeps
// the previous average and puts the due time on the start.
std::optional<KeypadForm> BeginPanelTrgTmDblClick(CommandContext& c);
void EndPanelTrgTmDblClick(CommandContext& c, const KeypadForm& form);

// "TC Dist" in km; refused without a receiver.
std::optional<KeypadForm> BeginPanelTrgDistDblClick(CommandContext& c);
void EndPanelTrgDistDblClick(CommandContext& c, const KeypadForm& form);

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

// "=" of the map factor dialog: with the last map leg in road-book km in
// MapStack and the road book's distance for it typed into EditOD, puts
// MapStack / EditOD x MapK into Edit ("%.6f"), the factor that makes the two
// agree. An empty EditOD or one that reads 0 leaves Edit as it was.
void SpeedButtonCalKClick(KeypadForm& form);

}  // namespace ordax
