#pragma once

#include <QPalette>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace ordax {

// The window's night colours over its widgets: switched on, every widget under
// the root (the root too) takes the night palette of the colours it shows, and
// the day palettes are kept; switched off, each widget gets its day palette
// back, so the day looks exactly as before the night.
class NightStyle {
 public:
  explicit NightStyle(QWidget& root) : root_(root) {}

  void Set(bool night);
  bool On() const { return on_; }
  // The root's palette of the day, also while the night is on.
  QPalette DayPalette() const { return on_ ? rootDay_ : root_.palette(); }

 private:
  QWidget& root_;
  bool on_ = false;
  QPalette rootDay_;
  std::vector<std::pair<QPointer<QWidget>, QPalette>> day_;
};

}  // namespace ordax
