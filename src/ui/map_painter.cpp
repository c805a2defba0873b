#include "ui/map_painter.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QString>
#include <algorithm>

#include "ui/night_colours.h"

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

namespace {

// Sprites hold a dot around their pixel (kDotOrigin, kDotOrigin).
constexpr int kDotOrigin = 8;
constexpr int kDotSize = 2 * kDotOrigin + 1;
// Waypoint names are few; a cache that grows past this is started afresh.
constexpr std::size_t kMaxTexts = 1024;

// Whether a segment lies wholly beyond one edge of the image, far enough that
// its pen cannot reach into it.
bool OffImage(MapPoint a, MapPoint b, int width, int height, int margin) {
  return (a.X < -margin && b.X < -margin) || (a.Y < -margin && b.Y < -margin) ||
         (a.X > width + margin && b.X > width + margin) ||
         (a.Y > height + margin && b.Y > height + margin);
}

}  // namespace

const QImage& MapPainter::DotSprite(const MapItem& dot) {
  for (const auto& [key, sprite] : dots_) {
    if (key.Pen == dot.Pen && key.Brush == dot.Brush && key.Width == dot.PenWidth) return sprite;
  }
  QImage sprite(kDotSize, kDotSize, QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  QPainter p(&sprite);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(MapPen(dot.Pen, dot.PenWidth));
  p.setBrush(ToColor(dot.Brush));
  // The bounding rectangle (x - 4, y - 4) to (x + 5, y + 5) without its right
  // and bottom edges spans the pixels x - 4 to x + 4.
  p.drawEllipse(Centre({kDotOrigin, kDotOrigin}), 4.0, 4.0);
  p.end();
  dots_.push_back({{dot.Pen, dot.Brush, dot.PenWidth}, std::move(sprite)});
  return dots_.back().second;
}

const QImage& MapPainter::TextSprite(const MapItem& text, std::string_view utf8) {
  textKey_.assign(reinterpret_cast<const char*>(&text.Pen), sizeof text.Pen);
  textKey_.append(reinterpret_cast<const char*>(&text.Brush), sizeof text.Brush);
  textKey_.append(utf8);
  if (const auto it = texts_.find(textKey_); it != texts_.end()) return it->second;
  if (texts_.size() >= kMaxTexts) texts_.clear();

  const QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  // The text cell is filled with the brush, as the canvas's opaque text does.
  QImage sprite(std::max(metrics_.horizontalAdvance(s), 1), std::max(metrics_.height(), 1),
                QImage::Format_RGB32);
  sprite.fill(ToColor(text.Brush));
  QPainter p(&sprite);
  p.setFont(font_);
  p.setPen(ToColor(text.Pen));
  p.drawText(0, metrics_.ascent(), s);
  p.end();
  return texts_.emplace(textKey_, std::move(sprite)).first->second;
}

void MapPainter::Paint(const MapDrawList& list, QImage& image) {
  const QSize size(std::max(list.Width, 1), std::max(list.Height, 1));
  if (image.size() != size || image.format() != QImage::Format_RGB32) {
    image = QImage(size, QImage::Format_RGB32);
  }
  image.fill(ToColor(night_ ? NightBackground(list.Background) : list.Background));

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const MapItem& dayItem : list.Items) {
    // At night the sprites are keyed by the night colours they are drawn in.
    MapItem nightItem;
    if (night_) {
      nightItem = dayItem;
      nightItem.Pen = NightForeground(dayItem.Pen);
      nightItem.Brush = dayItem.Type == MapItem::Kind::Text ? NightBackground(dayItem.Brush)
                                                            : NightForeground(dayItem.Brush);
    }
    const MapItem& item = night_ ? nightItem : dayItem;
    switch (item.Type) {
      case MapItem::Kind::Text:
        p.drawImage(item.At.X, item.At.Y, TextSprite(item, list.TextOf(item)));
        break;
      case MapItem::Kind::Dot:
        p.drawImage(item.At.X - kDotOrigin, item.At.Y - kDotOrigin, DotSprite(item));
        break;
      case MapItem::Kind::Polyline: {
        if (item.Count < 2) break;
        // Separate segments with square caps take the raster engine's direct
        // line path; a wide polyline goes through the general stroker, which
        // costs milliseconds for a long reference path. Segments that cannot
        // touch the image are left out before Qt has to clip them.
        lines_.clear();
        const MapPoint* pts = list.PointsOf(item);
        const int margin = item.PenWidth + 2;
        for (uint32_t i = 1; i < item.Count; ++i) {
          if (OffImage(pts[i - 1], pts[i], size.width(), size.height(), margin)) continue;
          lines_.emplace_back(Centre(pts[i - 1]), Centre(pts[i]));
        }
        p.setPen(
            QPen(ToColor(item.Pen), item.PenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLines(lines_.data(), static_cast<int>(lines_.size()));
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
