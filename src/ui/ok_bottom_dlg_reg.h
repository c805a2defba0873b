#pragma once

#include "ui/keypad_dialog.h"

class QListWidget;

namespace ordax {

// TOKBottomDlgReg: the average table, typed row by row. The list shows the
// rows taken; "Add" takes the two fields as the next row or says why not;
// "Del" takes the last row off; OK takes a row still in the fields, as "Add"
// would, before it closes.
class OKBottomDlgReg final : public KeypadDialog {
 public:
  explicit OKBottomDlgReg(QWidget* parent);

  // Works on `form` while it is open: its rows are the list.
  void FillForm(KeypadForm& form);

  void ButtonRegAddClick();
  void ButtonRegDelClick();

 private:
  // Adds what the fields hold; false when it was refused (and said).
  bool AddTypedRow();
  void ShowRows();

  KeypadForm* form_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace ordax
