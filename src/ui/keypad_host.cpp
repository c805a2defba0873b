/*
 * Picks the dialog class from the form's kind, fills it, runs it modally and copies its texts
 * back.
 */
#include "ui/keypad_host.h"

#include <memory>

#include "ui/ok_bottom_dlg.h"
#include "ui/ok_bottom_dlg_reg.h"

namespace ordax {

void QtKeypadHost::ShowModal(KeypadForm& form) {
  std::unique_ptr<KeypadDialog> dialog;
  switch (form.Kind) {
    case KeypadForm::Dialog::SsStart:
      dialog = std::make_unique<OKBottomDlgSsSta>(parent_);
      dialog->Fill(form);
      break;
    case KeypadForm::Dialog::Tc:
      dialog = std::make_unique<OKBottomDlgTc>(parent_);
      dialog->Fill(form);
      break;
    case KeypadForm::Dialog::Value: {
      auto value = std::make_unique<OKBottomDlg>(parent_);
      // FillForm is called through the concrete type, before the pointer becomes a KeypadDialog.
      value->FillForm(form);
      dialog = std::move(value);
      break;
    }
    case KeypadForm::Dialog::RegTable: {
      auto table = std::make_unique<OKBottomDlgReg>(parent_);
      table->FillForm(form);
      dialog = std::move(table);
      break;
    }
  }
  // dialog is dereferenced from here on, so a new form kind needs its own case above.
  dialog->SetScale(scale_);
  dialog->exec();
  dialog->Read(form);
}

}  // namespace ordax
