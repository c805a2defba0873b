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
// back, so the day looks exactly as before the night. The application's
// palette turns with them, so that a dialog or message box opened at night
// opens dark.
class NightStyle {
 public:
  explicit NightStyle(QWidget& root) : root_(root) {}
  ~NightStyle();
  NightStyle(const NightStyle&) = delete;
  NightStyle& operator=(const NightStyle&) = delete;

  void Set(bool night);
  bool On() const { return on_; }
  // The root's palette of the day, also while the night is on.
  QPalette DayPalette() const { return on_ ? rootDay_ : root_.palette(); }

 private:
  QWidget& root_;
  bool on_ = false;
  QPalette rootDay_;
  QPalette appDay_;
  std::vector<std::pair<QPointer<QWidget>, QPalette>> day_;
};

}  // namespace ordax
