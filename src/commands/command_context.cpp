/*
 * Starts flashes by setting a counter in the rally state and switching a control's visibility,
 * both while the caller holds the guard.
 */
#include "commands/command_context.h"

namespace ordax {

void StartFlash(const FixGuard& g, ViewSet& view, std::string_view control,
                Integer RallyData::*counter, bool shown) {
  g.State().*counter = 10;
  if (const auto id = view.Find(control)) view.SetVisible(*id, shown);
}

void StartSsPanelFlash(const FixGuard& g, ViewSet& view, std::string_view caption, Rgb background) {
  if (const auto id = view.Find("PanelSs")) {
    view.SetCaption(*id, caption);
    view.SetBackground(*id, background);
  }
  // Runs also when the view has no PanelSs, so the counter is still set.
  StartFlash(g, view, "PanelSs", &RallyData::SsPanelCount, true);
}

}  // namespace ordax
