/*
 * Fills and applies the keypad forms for the map distance and the map factor. Each Begin copies
 * state into a form under FixLock, and the matching End parses the text back, so no lock spans the
 * time the dialog is open.
 */
#include "commands/map_edits.h"

#include "commands/entry_rules.h"
#include "commands/value_form.h"
#include "display/panel_text.h"
#include "engine/text.h"

namespace ordax {

std::optional<KeypadForm> BeginPanelTrgMapDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  return ValueForm("Map Dist", "km", DistanceText(c.State.MapTrgDist));
}

void EndPanelTrgMapDblClick(CommandContext& c, const KeypadForm& form) {
  const FixGuard g(c.State);
  c.State.MapTrgDist = ReadDistance(form.Text(kValueEdit));
}

std::optional<KeypadForm> BeginPanelMapTripStackDblClick(CommandContext& c) {
  const FixGuard g(c.State);
  const RallyState& s = c.State;
  KeypadForm form = ValueForm("Map K", "", Format("%.6f", s.MapK));
  form.MapK = s.MapK;
  if (s.MapTripStack > 0) {
    // The stack is divided by the factor: 10.5 with MapK 1.05 opens as "10.00".
    std::string leg = Format("%.2f", s.MapTripStack / s.MapK);
    form.Calculator = true;
    form.MapStack = leg;
    // The move comes last because it empties leg, which MapStack has to copy first.
    form.Fields.push_back({std::string(kOdEdit), std::move(leg)});
  }
  return form;
}

void EndPanelMapTripStackDblClick(CommandContext& c, const KeypadForm& form) {
  Extended k = ReadNumber(form.Text(kValueEdit));
  if (k == 0) k = 1.0L;
  {
    const FixGuard g(c.State);
    c.State.MapK = k;
  }
  // Works from the local k, so the labels need no lock.
  WriteMapKLabels(c.View, k);
}

void WriteMapKLabels(ViewSet& view, Extended mapK) {
  const std::string caption = MapKCaption(mapK);
  for (const char* name : {"LabelMapK", "LabelMapK2"}) {
    view.SetCaption(view.Add(name, Design("K=1.000000")), caption);
  }
}

}  // namespace ordax
