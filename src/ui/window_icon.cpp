#include "ui/window_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace ordax {

QImage DrawWindowIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // Drawn on the SVG's 128 x 128 grid.
  p.scale(side / 128.0, side / 128.0);
  const QColor panel(0x1b, 0x1b, 0x1b);
  const QColor figures(0xff, 0xff, 0x9d);
  const QColor needle(0xe0, 0x30, 0x20);
  p.setPen(Qt::NoPen);
  p.setBrush(panel);
  p.drawRoundedRect(QRectF(4, 4, 120, 120), 18, 18);

  // The dial: the upper half of the circle of radius 40 round (64, 84).
  QPen dial(figures, 8, Qt::SolidLine, Qt::RoundCap);
  p.setPen(dial);
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(24, 84);
  arc.arcTo(QRectF(24, 44, 80, 80), 180, -180);
  p.drawPath(arc);
  p.setPen(QPen(figures, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QLineF(64, 30, 64, 38));
  p.drawLine(QLineF(36, 42, 41, 48));
  p.drawLine(QLineF(92, 42, 87, 48));

  p.setPen(QPen(needle, 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QLineF(64, 78, 90, 50));
  p.setPen(Qt::NoPen);
  p.setBrush(needle);
  p.drawEllipse(QPointF(64, 78), 7, 7);

  // The flag: a white strip with two rows of three black squares.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(40, 96, 48, 16));
  p.setBrush(panel);
  for (int k = 0; k < 6; ++k) {
    const int row = k % 2;
    p.drawRect(QRectF(40 + (2 * (k / 2) + row) * 8, 96 + row * 8, 8, 8));
  }
  return image;
}

QIcon WindowIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(QPixmap::fromImage(DrawWindowIcon(side)));
  }
  return icon;
}

}  // namespace ordax
