#pragma once

#include "ui/keypad_dialog.h"

namespace ordax {

// TOKBottomDlgTc: the liaison after a time control, three values.
class OKBottomDlgTc final : public KeypadDialog {
 public:
  explicit OKBottomDlgTc(QWidget* parent);
};

}  // namespace ordax
