#pragma once

#include <QObject>
#include <QWidget>
#include <vector>

#include "display/view_set.h"

namespace ordax {

// Gives `widget` what `view` holds, touching only the properties that differ
// from `shown` (what the widget was last given), and updates `shown`. Captions
// go to labels and buttons, the font colour and background to the palette, the
// bevel to panels, "down" to checkable buttons.
// With `night`, the colours go on in their night shades (ui/night_colours).
void ApplyControlView(QWidget& widget, const ControlView& view, ControlView& shown,
                      bool night = false);

// The view a widget shows as it was built, to compare later writes against.
ControlView ViewOfWidget(const QWidget& widget);

// The one route from a ViewSet to the widgets under `root`: each name of the
// view is the object name of a widget, found once, and only what changed is
// applied. A checkable button shows what the view holds and nothing else: the
// toggle of its own that a press makes is taken back at once, and the view,
// which the press's command writes, decides. A name without a widget is a
// fault: it aborts debug builds and is left out otherwise.
class ViewBinding final : public QObject {
 public:
  ViewBinding(QWidget& root, ViewSet& view);

  // What changed since the last call, or every control with `all`.
  void Apply(bool all);
  // The colours of the view in their night shades, or as they are; a change
  // gives every control its colours again.
  void SetNight(bool night);

 private:
  void Bind();

  QWidget& root_;
  ViewSet& view_;
  // By ViewSet id: the widget and what it was last given.
  std::vector<QWidget*> widgets_;
  std::vector<ControlView> shown_;
  bool night_ = false;
};

}  // namespace ordax
