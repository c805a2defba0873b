#pragma once

#include "ui/keypad_dialog.h"

namespace ordax {

// TOKBottomDlgSsSta: arming a special stage, four values.
class OKBottomDlgSsSta final : public KeypadDialog {
 public:
  explicit OKBottomDlgSsSta(QWidget* parent);
};

}  // namespace ordax
