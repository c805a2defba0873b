#pragma once

#include <QDialog>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <vector>

#include "commands/keypad_form.h"
#include "ui/control_builder.h"
#include "ui/design_layout.h"

class QLineEdit;
class QPushButton;

namespace ordax {

class KeypadPanel;

// A label of a keypad dialog whose text is drawn whole at any size: where it
// is wider than the label (a long unit hint such as "(HN)NSS.S"), its font
// is made smaller until it fits, instead of the text being cut.
class FitLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  // The font the text is drawn in.
  QFont FittedFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// What the three keypad dialogs share: a border of their own without any
// button of the window manager, above the main window and centred on it, the frame Bevel1 around
// the entry fields, the fields with their name and unit labels, the default button OKBtn and the
// keypad Panel1. The focus order is the fields in the order they are added, then OK; a field
// entered by Tab has its whole text selected (QLineEdit does that), and the first one opens so. A
// dialog lives for one command: filled from its form, shown, read back.
class KeypadDialog : public QDialog {
  Q_OBJECT

 public:
  // The texts of the fields the form names; other fields keep their own.
  void Fill(const KeypadForm& form);
  // The fields' texts into the form, for the fields it names.
  void Read(KeypadForm& form) const;
  // Sizes and fonts follow the main window's scale.
  void SetScale(double scale);

  KeypadPanel* Panel1() const { return panel_; }
  QPushButton* OKBtn() const { return ok_; }
  QLineEdit* Field(std::string_view name) const;

 protected:
  struct Frame {
    const char* Name;
    QSize Client;
    QRect Bevel;
    QRect Ok;
    QPoint Keypad;
  };
  KeypadDialog(QWidget* parent, const Frame& frame);

  // An entry field with its right-aligned name label to the left of `rect`
  // and its unit label to the right; the labels are named after the field.
  QLineEdit* AddField(const char* name, QRect rect, const char* designText, const char* label,
                      const char* unit);
  // A field alone: its labels are the caller's.
  QLineEdit* AddEdit(const char* name, QRect rect, const char* designText);
  QLabel* AddLabel(const char* name, QRect rect, const char* caption, Qt::Alignment align);
  // After the last field: the focus runs through the fields, then OK.
  void ChainFocus();

  ControlBuilder& Builder() { return builder_; }

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Escape does not close the dialog: it has no cancel.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QSize client_;
  DesignLayout layout_;
  ControlBuilder builder_;
  std::vector<QLineEdit*> fields_;
  QPushButton* ok_ = nullptr;
  KeypadPanel* panel_ = nullptr;
};

}  // namespace ordax
