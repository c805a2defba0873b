#include "ui/map_painter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>

namespace ordax {

namespace {

QColor ToColor(Rgb rgb) {
  return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Draw-list pixels are whole pixels; QPainter's integer coordinates are pixel
// corners, so lines and circles go through the pixel centres.
QPointF Centre(MapPoint p) {
  return {p.X + 0.5, p.Y + 0.5};
}

QPen MapPen(Rgb colour, int width) {
  return QPen(ToColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

}  // namespace

QFont StageMapFont() {
  QFont font;
  font.setFamilies(
      {QStringLiteral("メイリオ"), QStringLiteral("Meiryo"), QStringLiteral("IPAGothic")});
  font.setPixelSize(16);
  return font;
}

MapPainter::MapPainter() : font_(StageMapFont()), metrics_(font_) {}

void MapPainter::Paint(const MapDrawList& list, QImage& image) {
  const QSize size(std::max(list.Width, 1), std::max(list.Height, 1));
  if (image.size() != size || image.format() != QImage::Format_RGB32) {
    image = QImage(size, QImage::Format_RGB32);
  }
  image.fill(ToColor(list.Background));

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(font_);
  for (const MapItem& item : list.Items) {
    switch (item.Type) {
      case MapItem::Kind::Text: {
        // The text cell is filled first, as the canvas's opaque text does.
        const QString text = QString::fromUtf8(list.TextOf(item).data(),
                                               static_cast<qsizetype>(list.TextOf(item).size()));
        const QRect cell(item.At.X, item.At.Y, metrics_.horizontalAdvance(text), metrics_.height());
        p.fillRect(cell, ToColor(item.Brush));
        p.setPen(ToColor(item.Pen));
        p.drawText(item.At.X, item.At.Y + metrics_.ascent(), text);
        break;
      }
      case MapItem::Kind::Dot: {
        p.setPen(MapPen(item.Pen, item.PenWidth));
        p.setBrush(ToColor(item.Brush));
        // The bounding rectangle (x - 4, y - 4) to (x + 5, y + 5) without its
        // right and bottom edges spans the pixels x - 4 to x + 4.
        const QPointF c = Centre(item.At);
        p.drawEllipse(c, 4.0, 4.0);
        break;
      }
      case MapItem::Kind::Polyline: {
        if (item.Count < 2) break;
        points_.clear();
        const MapPoint* pts = list.PointsOf(item);
        for (uint32_t i = 0; i < item.Count; ++i) points_.push_back(Centre(pts[i]));
        p.setPen(MapPen(item.Pen, item.PenWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
        break;
      }
    }
  }
}

void MapImageCanvas::Paint(MapBox box, const MapDrawList& list) {
  QImage& image = images_[static_cast<std::size_t>(box)];
  painter_.Paint(list, image);
  if (painted_) painted_(box, image);
}

}  // namespace ordax
