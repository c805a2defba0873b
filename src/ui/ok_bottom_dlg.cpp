/*
 * Lays out three keypad dialogs at fixed design positions and runs the calculator row of the
 * first. A KeypadForm comes in through FillForm, which sets the labels, shows or hides the row and
 * keeps a copy. "=" lays the texts now in the fields over that copy, runs the shared calculator on
 * it and brings back only the value. The other two dialogs do all their work in their
 * constructors.
 */
#include "ui/ok_bottom_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "commands/keypad_form.h"
#include "commands/value_edits.h"
#include "ui/keypad_panel.h"
#include "ui/panel_label.h"

namespace ordax {

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

OKBottomDlg::OKBottomDlg(QWidget* parent)
    : KeypadDialog(parent,
                   {"OKBottomDlg", {668, 265}, {4, 8, 386, 130}, {132, 204, 150, 44}, {400, 2}}) {
  label1_ = AddLabel("Label1", {6, 24, 120, 42}, "TC TrgTm", kRight);
  AddEdit("Edit", {132, 24, 180, 42}, "1.000000");
  // To the frame's edge: the stage time's hint is the widest unit.
  label2_ = AddLabel("Label2", {318, 24, 70, 42}, "HNN", kLeft);

  mapStack_ =
      Builder().Label("PanelMapStack", {14, 80, 110, 42}, "99.999", 29, false, kBlack, kRight);
  mapStack_->SetBevel(Bevel::Lowered);
  label3_ = AddLabel("Label3", {126, 80, 18, 42}, "/", Qt::AlignCenter);
  editOd_ = AddEdit("EditOD", {146, 80, 110, 42}, "99.999");
  // The road book's distance may be typed any way the co-driver likes.
  editOd_->setAttribute(Qt::WA_InputMethodEnabled, true);
  calK_ = Builder().SpeedButton("SpeedButtonCalK", {262, 76, 60, 50}, "=", 0xF0F0F0, 29);
  connect(calK_, &QToolButton::clicked, this, [this] { SpeedButtonCalKClick(); });
  // The row starts hidden with the tab off, the same state FillForm gives for a form without the
  // calculator.
  for (QWidget* w : std::initializer_list<QWidget*>{mapStack_, label3_, editOd_, calK_}) w->hide();
  Panel1()->SetTabEnabled(false);
  ChainFocus();
}

void OKBottomDlg::FillForm(const KeypadForm& form) {
  // "=" works from this copy later, so it does not depend on the caller's form.
  form_ = form;
  label1_->setText(Q(form.Label1));
  label2_->setText(Q(form.Label2));
  mapStack_->setText(Q(form.MapStack));
  for (QWidget* w : std::initializer_list<QWidget*>{mapStack_, label3_, editOd_, calK_}) {
    w->setVisible(form.Calculator);
  }
  Panel1()->SetTabEnabled(form.Calculator);
  Fill(form);
}

void OKBottomDlg::SpeedButtonCalKClick() {
  // The calculator reads both fields whatever the form named.
  KeypadForm calc = form_;
  for (std::string_view name : {kValueEdit, kOdEdit}) {
    const std::string text = Field(name)->text().toStdString();
    // When SetText returns false the form has no such field, so one is added with the typed text.
    if (!calc.SetText(name, text)) calc.Fields.push_back({std::string(name), text});
  }
  // Kept for comparison: an unchanged value skips setText, which would reset the field's cursor
  // and selection.
  const std::string before = calc.Text(kValueEdit);
  // The namespace is needed: unqualified, the name would find this method, which takes no
  // argument.
  ordax::SpeedButtonCalKClick(calc);
  if (calc.Text(kValueEdit) != before) Field(kValueEdit)->setText(Q(calc.Text(kValueEdit)));
}

OKBottomDlgSsSta::OKBottomDlgSsSta(QWidget* parent)
    : KeypadDialog(
          parent,
          {"OKBottomDlgSsSta", {633, 271}, {4, 8, 358, 204}, {132, 220, 150, 44}, {365, 5}}) {
  // Rows are 48 apart and 42 high, which leaves gaps of 6.
  AddField("EditSsSta", {132, 16, 150, 42}, "000", "SS Start", "HNN");
  AddField("EditSsDist", {132, 64, 150, 42}, "0.00", "SS Dist", "km");
  AddField("EditTcDist", {132, 112, 150, 42}, "0.00", "TC Dist", "km");
  AddField("EditTcTime", {132, 160, 150, 42}, "0", "TC TrgTm", "Min");
  ChainFocus();
}

OKBottomDlgTc::OKBottomDlgTc(QWidget* parent)
    : KeypadDialog(parent,
                   {"OKBottomDlgTc", {635, 269}, {4, 8, 358, 156}, {132, 216, 150, 44}, {367, 4}}) {
  AddField("EditTcSta", {132, 16, 150, 42}, "000", "TC Start", "HNN");
  AddField("EditTcDist", {132, 64, 150, 42}, "0.00", "TC Dist", "km");
  AddField("EditTcTime", {132, 112, 150, 42}, "0", "TC TrgTm", "Min");
  ChainFocus();
}

}  // namespace ordax
