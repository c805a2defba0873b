#include "ui/shape_circle.h"

#include <QPainter>
#include <algorithm>

namespace ordax {

ShapeCircle::ShapeCircle(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void ShapeCircle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A 3-pixel outline on a 33-pixel circle, scaled with the widget.
  const double pen = std::max(1.0, width() * 3.0 / 33.0);
  p.setPen(QPen(Qt::black, pen));
  p.setBrush(Qt::red);
  p.drawEllipse(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
}

}  // namespace ordax
