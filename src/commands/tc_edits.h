#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"

namespace ordax {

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

}  // namespace ordax
