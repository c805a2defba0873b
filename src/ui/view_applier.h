#pragma once

#include <QWidget>

#include "display/view_set.h"

namespace ordax {

// Gives `widget` what `view` holds, touching only the properties that differ
// from `shown` (what the widget was last given), and updates `shown`. Captions
// go to labels and buttons, the font colour and background to the palette, the
// bevel to panels, "down" to checkable buttons.
void ApplyControlView(QWidget& widget, const ControlView& view, ControlView& shown);

// The view a widget shows as it was built, to compare later writes against.
ControlView ViewOfWidget(const QWidget& widget);

}  // namespace ordax
