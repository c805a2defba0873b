#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "display/map_draw_list.h"
#include "display/map_step.h"

namespace ordax {

// The map's font: the Japanese face 16 pixels high, IPAGothic where the
// system has no メイリオ.
QFont StageMapFont();

// Paints stage-map draw lists with QPainter, aliased like the boxes' canvas, a
// draw-list pixel being the pixel of the image at the same place.
class MapPainter {
 public:
  MapPainter();

  // Paints the list into `image`, which is made the list's size (in RGB32) when
  // it is not already.
  void Paint(const MapDrawList& list, QImage& image);
  // In night colours: the background and text cells dark, lines, dots and
  // texts dimmed (ui/night_colours).
  void SetNight(bool night) { night_ = night; }
  bool Night() const { return night_; }

 private:
  // Dots and texts repeat from one refresh to the next (the same marks, the
  // same waypoint names), so each is rasterised once into a small image and
  // then only copied; at whole-pixel places that gives the very pixels that
  // painting it there would.
  const QImage& DotSprite(const MapItem& dot);
  const QImage& TextSprite(const MapItem& text, std::string_view utf8);

  struct DotKey {
    Rgb Pen, Brush;
    int Width;
  };
  QFont font_;
  QFontMetrics metrics_;
  std::vector<std::pair<DotKey, QImage>> dots_;
  std::unordered_map<std::string, QImage> texts_;
  std::string textKey_;
  std::vector<QLineF> lines_;  // kept between paints
  bool night_ = false;
};

// The off-screen image of each map box: Paint draws the list into the box's
// image and then tells `painted`, where the window puts the whole image on the
// box at once.
class MapImageCanvas final : public MapCanvas {
 public:
  using Painted = std::function<void(MapBox box, const QImage& image)>;

  explicit MapImageCanvas(Painted painted = {}) : painted_(std::move(painted)) {}

  void Paint(MapBox box, const MapDrawList& list) override;
  // Night colours from the next Paint on.
  void SetNight(bool night) { painter_.SetNight(night); }
  // The box's last map; a null image before its first drawing.
  const QImage& Image(MapBox box) const { return images_[static_cast<std::size_t>(box)]; }

 private:
  Painted painted_;
  MapPainter painter_;
  std::array<QImage, 2> images_;
};

}  // namespace ordax
