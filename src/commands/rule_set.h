#pragma once

#include "commands/command_context.h"
#include "display/view_set.h"

namespace ordax {

// The rule-set buttons "jrc" (SpeedButtonJrc) and "FIA" (SpeedButtonWrc): one
// radio group, so exactly one is down, the one of FiaRules.

// Adds both to the view, "jrc" down as designed.
void AddRuleSetButtons(ViewSet& view);
// Shows the button of `fiaRules` down, as start-up does after the settings.
void ShowRuleSet(ViewSet& view, bool fiaRules);

void SpeedButtonJrcClick(CommandContext& ctx);
void SpeedButtonWrcClick(CommandContext& ctx);

}  // namespace ordax
