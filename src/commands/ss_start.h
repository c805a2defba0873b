#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"

namespace ordax {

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

}  // namespace ordax
