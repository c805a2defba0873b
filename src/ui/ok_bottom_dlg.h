#pragma once

#include "ui/keypad_dialog.h"

class QToolButton;

namespace ordax {

class PanelLabel;

// TOKBottomDlg: one value with the name and unit labels its caller sets, and
// for the map factor the K calculator row under it: PanelMapStack / EditOD,
// then "=", which puts the matching factor into Edit.
class OKBottomDlg final : public KeypadDialog {
 public:
  explicit OKBottomDlg(QWidget* parent);

  // Labels, fields and, with the calculator, its row and "tab" from the form.
  void FillForm(const KeypadForm& form);

  // "=": the calculator of the form shown, on the texts now in the fields.
  void SpeedButtonCalKClick();

 private:
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  PanelLabel* mapStack_;
  QLineEdit* editOd_;
  QToolButton* calK_;
  // The form as filled: MapK and the field names "=" works with.
  KeypadForm form_;
};

// TOKBottomDlgSsSta: arming a special stage, four values.
class OKBottomDlgSsSta final : public KeypadDialog {
 public:
  explicit OKBottomDlgSsSta(QWidget* parent);
};

// TOKBottomDlgTc: the liaison after a time control, three values.
class OKBottomDlgTc final : public KeypadDialog {
 public:
  explicit OKBottomDlgTc(QWidget* parent);
};

}  // namespace ordax
