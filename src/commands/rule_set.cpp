/*
 * Stores which rule set applies and shows the choice on two buttons. Both click handlers share one
 * helper, which writes the flag under the fix lock and then redraws the pair from the same value.
 */
#include "commands/rule_set.h"

namespace ordax {

namespace {

void SetFiaRules(CommandContext& ctx, bool fia) {
  {
    // The guard ends with this block, so the buttons are redrawn after the lock is released.
    const FixGuard guard(ctx.State);
    ctx.State.FiaRules = fia;
  }
  ShowRuleSet(ctx.View, fia);
}

}  // namespace

void AddRuleSetButtons(ViewSet& view) {
  ControlView jrc = Design("jrc");
  jrc.Down = true;
  view.Add("SpeedButtonJrc", jrc);
  view.Add("SpeedButtonWrc", Design("FIA"));
}

void ShowRuleSet(ViewSet& view, bool fiaRules) {
  if (const auto jrc = view.Find("SpeedButtonJrc")) view.SetDown(*jrc, !fiaRules);
  if (const auto fia = view.Find("SpeedButtonWrc")) view.SetDown(*fia, fiaRules);
}

void SpeedButtonJrcClick(CommandContext& ctx) {
  SetFiaRules(ctx, false);
}

void SpeedButtonWrcClick(CommandContext& ctx) {
  SetFiaRules(ctx, true);
}

}  // namespace ordax
