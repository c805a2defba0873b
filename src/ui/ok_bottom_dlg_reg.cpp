/*
 * Edits a table of averages directly in the caller's form. FillForm keeps a pointer to it, so the
 * form must stay alive as long as the dialog uses it. Add and OK share AddTypedRow, which reads
 * the fields into the form and lets the form's AddRow take or refuse them.
 */
#include "ui/ok_bottom_dlg_reg.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace ordax {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

OKBottomDlgReg::OKBottomDlgReg(QWidget* parent)
    : KeypadDialog(
          parent, {"OKBottomDlgReg", {760, 300}, {4, 8, 480, 120}, {330, 248, 150, 44}, {492, 2}}) {
  AddField("EditRegKm", {132, 16, 150, 42}, "0.00", "From", "km");
  AddField("EditRegAve", {132, 70, 150, 42}, "", "Ave", "km/h");
  list_ = Builder().Place(new QListWidget(this), "ListBoxRegTable", {4, 134, 320, 158}, 19);
  list_->setFocusPolicy(Qt::NoFocus);
  QPushButton* add = Builder().Button("ButtonRegAdd", {350, 16, 120, 42}, "Add");
  QPushButton* del = Builder().Button("ButtonRegDel", {350, 70, 120, 42}, "Del");
  connect(add, &QPushButton::clicked, this, [this] { ButtonRegAddClick(); });
  connect(del, &QPushButton::clicked, this, [this] { ButtonRegDelClick(); });
  // OK first takes a row left in the fields, and stays open when it is refused.
  disconnect(OKBtn(), &QPushButton::clicked, this, &QDialog::accept);
  connect(OKBtn(), &QPushButton::clicked, this, [this] {
    // Spaces alone count as empty, and one filled field is enough to try the row.
    const bool typed = !Field("EditRegKm")->text().trimmed().isEmpty() ||
                       !Field("EditRegAve")->text().trimmed().isEmpty();
    if (!typed || AddTypedRow()) accept();
  });
  ChainFocus();
}

void OKBottomDlgReg::FillForm(KeypadForm& form) {
  form_ = &form;
  Fill(form);
  ShowRows();
}

void OKBottomDlgReg::ShowRows() {
  list_->clear();
  if (form_ == nullptr) return;
  int n = 0;
  for (const KeypadForm::RowTexts& row : form_->Rows) {
    // Both texts go into one arg call, so a "%3" within Km is not replaced by Kmh.
    list_->addItem(QStringLiteral("%1  %2 km  %3 km/h").arg(++n).arg(Q(row.Km), Q(row.Kmh)));
  }
  list_->scrollToBottom();
}

bool OKBottomDlgReg::AddTypedRow() {
  // Without a form or an AddRow there is nothing to refuse, so OK may close.
  if (form_ == nullptr || form_->AddRow == nullptr) return true;
  Read(*form_);
  const std::string refusal = form_->AddRow(*form_);
  if (!refusal.empty()) {
    QMessageBox::warning(this, QStringLiteral("ORDAX"), Q(refusal));
    // Fill is not reached, so the refused texts stay in the fields for correction.
    return false;
  }
  Fill(*form_);
  ShowRows();
  QLineEdit* km = Field("EditRegKm");
  km->setFocus(Qt::OtherFocusReason);
  km->selectAll();
  return true;
}

void OKBottomDlgReg::ButtonRegAddClick() {
  AddTypedRow();
}

void OKBottomDlgReg::ButtonRegDelClick() {
  // pop_back needs at least one row.
  if (form_ == nullptr || form_->Rows.empty()) return;
  form_->Rows.pop_back();
  ShowRows();
}

}  // namespace ordax
