#include "ui/panel_label.h"

#include <QMouseEvent>

#include "ui/design_style.h"

namespace ordax {

PanelLabel::PanelLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setFrameShape(QFrame::NoFrame);
}

void PanelLabel::SetBevel(Bevel bevel) {
  bevel_ = bevel;
  switch (bevel) {
    case Bevel::None:
      setFrameShape(QFrame::NoFrame);
      break;
    case Bevel::Raised:
      setFrameShape(QFrame::Panel);
      setFrameShadow(QFrame::Raised);
      break;
    case Bevel::Lowered:
      setFrameShape(QFrame::Panel);
      setFrameShadow(QFrame::Sunken);
      break;
  }
}

void PanelLabel::SetFontColor(Rgb color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, ToQColor(color));
  setPalette(p);
}

void PanelLabel::SetBackground(Rgb color) {
  QPalette p = palette();
  p.setColor(QPalette::Window, ToQColor(color));
  setPalette(p);
  setAutoFillBackground(true);
}

void PanelLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  QLabel::mousePressEvent(event);
}

void PanelLabel::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->pos());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void PanelLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The second press of a double click is no click of its own.
    pressed_ = false;
    emit doubleClicked();
  }
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace ordax
