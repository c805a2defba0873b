#pragma once

#include <optional>

#include "commands/command_context.h"
#include "commands/keypad_form.h"

namespace ordax {

// SpeedButtonTcClick, the time control, in its two halves around the
// TOKBottomDlgTc dialog.
//
// The first half: nothing (and no form) without a receiver or while a stage
// runs. Otherwise it drops an armed stage (SsPhase 0), opens the liaison at the
// current GPS minute (seconds dropped) with its target time, distance, average
// and trip cleared, widens the map range to at least 500 m, shows the "TC"
// indicator and takes a map point. The form holds start, distance and target.
std::optional<KeypadForm> BeginSpeedButtonTcClick(CommandContext& ctx);

// The second half reads the three values back however the dialog was closed,
// computes the target average and the due time (wrapping at exactly a day, so
// midnight is 00:00) and logs "<<TC>>".
void EndSpeedButtonTcClick(CommandContext& ctx, const KeypadForm& form);

}  // namespace ordax
