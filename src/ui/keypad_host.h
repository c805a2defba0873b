#pragma once

#include "commands/keypad_form.h"

class QWidget;

namespace ordax {

// The window's keypad dialogs: each form is shown in a new dialog of its kind
// over `parent`, modally; the main loop, and with it the refresh tick and the
// receive thread's hand-overs, runs on while it is open. However the dialog is
// closed, the texts left in its fields go back into the form.
class QtKeypadHost final : public KeypadHost {
 public:
  explicit QtKeypadHost(QWidget* parent) : parent_(parent) {}

  void SetScale(double scale) { scale_ = scale; }
  void ShowModal(KeypadForm& form) override;

 private:
  QWidget* parent_;
  double scale_ = 1.0;
};

}  // namespace ordax
