#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace ordax {

// The window's size as designed; every place and font is given for it.
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 571;

// Places controls at their design rectangles and fonts, scaled by one factor so
// the whole window grows with the screen it is on.
class DesignLayout {
 public:
  // Remembers `widget` at `rect` with a font of `fontPixels` (0: the font is not
  // scaled) and places it at the current factor.
  void Place(QWidget* widget, QRect rect, int fontPixels);
  // A widget whose font scales but whose place its parent decides (tab pages).
  void ScaleFontOnly(QWidget* widget, int fontPixels);

  void SetScale(double scale);
  double Scale() const { return scale_; }
  int Scaled(int designPixels) const;
  QRect Scaled(const QRect& design) const;

 private:
  struct Entry {
    QPointer<QWidget> widget;
    QRect rect;  // empty: only the font scales
    int fontPixels = 0;
  };
  void Apply(const Entry& e) const;

  std::vector<Entry> entries_;
  double scale_ = 1.0;
};

// The factor that fits the design into `available` (the screen's free area),
// never below a quarter.
double ScaleToFit(QSize available);

}  // namespace ordax
