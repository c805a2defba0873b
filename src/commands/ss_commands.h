#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"
#include "display/view_set.h"

namespace ordax {

// The special stage's buttons: the start, which arms the stage, the finish, and
// the rule set the stage and its liaisons run under.

// SpeedButtonStaClick, the SS start, in its two halves around the
// TOKBottomDlgSsSta dialog.
//
// The first half arms the stage: nothing (and no form) without a receiver,
// while a stage runs or while a recce records. Otherwise SsPhase 1 with the
// start minute proposed from the GPS clock (the next minute, the one after
// past :30, three on in the due minute of the liaison before the stage), the
// stage values and the liaison cleared (under "FIA" the liaison starts with
// the stage), the "Start" indicator, a map point, and the form holding start,
// stage distance, liaison distance and target time.
std::optional<KeypadForm> BeginSpeedButtonStaClick(CommandContext& ctx);

// The second half takes what was left in the form, unless the stage started
// while the dialog was open: then what was typed is dropped. Logs "<<SS>>"
// (with the liaison's due time and average under "FIA"), then looks for a
// reference path, in either case.
void EndSpeedButtonStaClick(CommandContext& ctx, const KeypadForm& form);

// SpeedButtonFinClick (SpeedButtonFin and the tall SpeedButtonFin2): only with
// a receiver and a running stage. The map range back to 500 m, the "Finish"
// indicator, the finish request stamped now (a second press before the next
// fix only renews the time) and a map point. Returns whether it acted.
bool SpeedButtonFinClick(CommandContext& ctx);

// The rule-set buttons "jrc" (SpeedButtonJrc) and "FIA" (SpeedButtonWrc): one
// radio group, so exactly one is down, the one of FiaRules.

// Adds both to the view, "jrc" down as designed.
void AddRuleSetButtons(ViewSet& view);
// Shows the button of `fiaRules` down, as start-up does after the settings.
void ShowRuleSet(ViewSet& view, bool fiaRules);

void SpeedButtonJrcClick(CommandContext& ctx);
void SpeedButtonWrcClick(CommandContext& ctx);

}  // namespace ordax
