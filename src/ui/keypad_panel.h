#pragma once

#include <QFrame>

class QToolButton;

namespace ordax {

class ControlBuilder;

// Panel1 of the keypad dialogs: fifteen 60 x 60 buttons (digits, ".", "tab",
// ">", "<", "BS") that never take the focus. Each press sends a key press and
// release to the field that has the focus, as a keyboard would, so the field
// edits itself and the keypad needs no text logic of its own.
class KeypadPanel final : public QFrame {
 public:
  // Makes Panel1 with its top left corner at `origin` (design pixels) of the
  // builder's parent.
  KeypadPanel(ControlBuilder& b, QPoint origin);

  // "tab": enabled only where a dialog has a second field to move to.
  void SetTabEnabled(bool enabled);
  QToolButton* Button(const char* name) const;

  static constexpr int kButtonSize = 60;
  static constexpr int kPitch = 64;
  static constexpr int kControlColumn = 200;
  // The panel's size in design pixels.
  static constexpr int kWidth = kControlColumn + kButtonSize + 4;
  static constexpr int kHeight = 4 + 3 * kPitch + kButtonSize + 4;
};

}  // namespace ordax
