#include "ui/night_style.h"

#include <QApplication>

#include "ui/night_colours.h"

namespace ordax {

NightStyle::~NightStyle() {
  // The next window of the program opens in the day.
  if (on_) QApplication::setPalette(appDay_);
}

void NightStyle::Set(bool night) {
  if (night == on_) return;
  on_ = night;
  if (night) {
    appDay_ = QApplication::palette();
    // Every palette as the day shows it, before any of them turns.
    QList<QWidget*> widgets = root_.findChildren<QWidget*>();
    widgets.prepend(&root_);
    day_.clear();
    day_.reserve(static_cast<std::size_t>(widgets.size()));
    for (QWidget* w : widgets) day_.emplace_back(w, w->palette());
    rootDay_ = day_.front().second;
    QApplication::setPalette(NightPalette(appDay_));
    for (auto& [w, day] : day_) w->setPalette(NightPalette(day));
    return;
  }
  QApplication::setPalette(appDay_);
  for (auto& [w, day] : day_) {
    if (w) w->setPalette(day);
  }
  day_.clear();
}

}  // namespace ordax
