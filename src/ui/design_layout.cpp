/*
 * Keeps a list of widgets with their design values and works out each place and font from those
 * again when the factor changes, so rounding errors do not add up over repeated resizes.
 */
#include "ui/design_layout.h"

#include <algorithm>
#include <cmath>

namespace ordax {

int DesignLayout::Scaled(int designPixels) const {
  return static_cast<int>(std::lround(designPixels * scale_));
}

QRect DesignLayout::Scaled(const QRect& d) const {
  // Edges are scaled, not sizes, so that neighbours stay flush.
  const int left = Scaled(d.left());
  const int top = Scaled(d.top());
  // Not d.right(), which in a QRect is one pixel less. At 1.25, a box at 326 that is 310 wide runs
  // from 408 to 795, so 387 wide, where scaling the width alone would give 388.
  const int right = Scaled(d.left() + d.width());
  const int bottom = Scaled(d.top() + d.height());
  return QRect(left, top, std::max(1, right - left), std::max(1, bottom - top));
}

void DesignLayout::Apply(const Entry& e) const {
  // The QPointer is null once the widget has been deleted.
  if (!e.widget) return;
  if (e.fontPixels > 0) {
    QFont font = e.widget->font();
    font.setPixelSize(std::max(1, Scaled(e.fontPixels)));
    e.widget->setFont(font);
  }
  if (!e.rect.isNull()) e.widget->setGeometry(Scaled(e.rect));
}

void DesignLayout::Place(QWidget* widget, QRect rect, int fontPixels) {
  entries_.push_back({widget, rect, fontPixels});
  Apply(entries_.back());
}

void DesignLayout::ScaleFontOnly(QWidget* widget, int fontPixels) {
  entries_.push_back({widget, QRect(), fontPixels});
  Apply(entries_.back());
}

void DesignLayout::SetScale(double scale) {
  if (scale == scale_) return;
  scale_ = scale;
  for (const Entry& e : entries_) Apply(e);
}

double ScaleToFit(QSize available) {
  if (available.width() <= 0 || available.height() <= 0) return 1.0;
  // The smaller ratio wins, so both sides fit: 1280 x 800 gives 1.25, not 1.40.
  const double s = std::min(static_cast<double>(available.width()) / kDesignWidth,
                            static_cast<double>(available.height()) / kDesignHeight);
  return std::max(0.25, s);
}

}  // namespace ordax
