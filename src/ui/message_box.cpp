/*
 * Shows a message box sized by its parent's layout scale and reports which standard button was
 * clicked. Ask is the whole round trip: it builds the box, runs it modally and translates the
 * clicked button. The scale is read once at construction and serves fonts, icon, buttons and
 * border alike, while the show and resize handlers keep the box centred.
 */
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLayout>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "ui/design_style.h"
#include "ui/dialog_frame.h"
#include "ui/keypad_panel.h"

namespace ordax {

namespace {

// Stops the build if message buttons become smaller than the keypad's keys.
static_assert(MessageBox::kButtonWidth >= KeypadPanel::kButtonSize &&
              MessageBox::kButtonHeight >= KeypadPanel::kButtonSize);

int Scaled(int pixels, double scale) {
  // Halves round away from zero, so 10 at scale 0.75 gives 8. The minimum of 1 keeps small sizes
  // from vanishing.
  return std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

QStyle::StandardPixmap IconPixmap(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Information:
      return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Warning:
      return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
      return QStyle::SP_MessageBoxCritical;
    // NoIcon is listed only to complete the switch; the constructor does not ask for a pixmap in
    // that case.
    case QMessageBox::Question:
    case QMessageBox::NoIcon:
      break;
  }
  return QStyle::SP_MessageBoxQuestion;
}

}  // namespace

MessageBox::MessageBox(QWidget* parent, Icon icon, std::string_view text, StandardButtons buttons,
                       StandardButton defaultButton)
    : QMessageBox(parent), scale_(LayoutScaleOf(parent)) {
  setWindowFlags(FixedDialogFlags());
  setWindowTitle(QStringLiteral("ORDAX"));
  setFont(DesignFont(FontFace::Tahoma, Scaled(kTextFont, scale_)));
  setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  setStandardButtons(buttons);
  if (defaultButton != NoButton) setDefaultButton(defaultButton);
  if (icon != NoIcon) {
    const int side = Scaled(kIconSize, scale_);
    // A pixmap is set instead of the icon kind so that its size follows the scale.
    setIconPixmap(style()->standardIcon(IconPixmap(icon), nullptr, this).pixmap(side, side));
  }
  const QSize button(Scaled(kButtonWidth, scale_), Scaled(kButtonHeight, scale_));
  // The buttons exist only after setStandardButtons, so they are styled here. The this-> is needed
  // because the parameter buttons hides the method.
  for (QAbstractButton* b : this->buttons()) {
    b->setFont(font());
    b->setMinimumSize(button);
  }
  if (QLayout* l = layout()) {
    const int margin = Scaled(12, scale_);
    l->setContentsMargins(margin, margin, margin, margin);
    l->setSpacing(Scaled(10, scale_));
  }
}

QMessageBox::StandardButton MessageBox::Ask(QWidget* parent, Icon icon, std::string_view text,
                                            StandardButtons buttons, StandardButton defaultButton) {
  MessageBox box(parent, icon, text, buttons, defaultButton);
  box.exec();
  return box.standardButton(box.clickedButton());
}

void MessageBox::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  move(CentredOnMainWindow(parentWidget(), size()));
}

void MessageBox::resizeEvent(QResizeEvent* event) {
  QMessageBox::resizeEvent(event);
  // The box settles its size once shown: centred again on that.
  if (isVisible()) move(CentredOnMainWindow(parentWidget(), size()));
}

void MessageBox::paintEvent(QPaintEvent* event) {
  QMessageBox::paintEvent(event);
  // Painted after the base class so that the border lies on top of the background.
  PaintDialogBorder(*this, scale_);
}

}  // namespace ordax
