/*
 * Shows a picture drawn elsewhere, copied unscaled to the top left corner. Only its address is
 * kept, so the image must stay alive while it is shown.
 */
#include "ui/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace ordax {

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
  // The picture covers the whole box; nothing beneath needs drawing.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::ShowImage(const QImage& image) {
  image_ = &image;
  update();
}

void PaintBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Qt clears nothing under an opaque widget, so the area a missing or smaller image leaves bare
  // is filled first.
  if (!image_ || image_->size() != size()) p.fillRect(rect(), palette().color(QPalette::Button));
  if (image_) p.drawImage(0, 0, *image_);
}

void PaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (image_ && image_->size() != size()) emit repaintWanted();
}

void PaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace ordax
