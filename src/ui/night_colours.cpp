#include "ui/night_colours.h"

#include <QColor>
#include <algorithm>

namespace ordax {

namespace {

constexpr float kDimmest = 0.62f;  // the brightest a figure gets at night

QColor ToColor(Rgb rgb) {
  return QColor::fromRgb(static_cast<QRgb>(rgb | 0xFF000000u));
}

Rgb ToRgb(const QColor& c) {
  return static_cast<Rgb>(c.rgb() & 0xFFFFFFu);
}

}  // namespace

Rgb NightBackground(Rgb day) {
  const QColor c = ToColor(day);
  const float l = c.lightnessF();
  // Dark already (the panels' black): kept; light: turned dark, the saturated
  // faces of the command buttons keeping a little more of their light, but
  // under a fifth: the style lights a button's face by up to two thirds in its
  // gradient, and the face must still stay dim.
  if (l < 0.2f) return day;
  const float night = 0.08f + 0.2f * std::min(l, 1.0f - l);
  return ToRgb(QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), night));
}

Rgb NightForeground(Rgb day) {
  const QColor c = ToColor(day);
  const float v = c.valueF();
  // Black text on the day's grey becomes grey on the night's dark.
  const float night = kDimmest * std::max(v, 1.0f - v);
  return ToRgb(QColor::fromHsvF(c.hsvHueF(), v < 0.5f ? 0.0f : c.hsvSaturationF(), night));
}

Rgb NightBevel(Rgb day) {
  const QColor c = ToColor(day);
  return ToRgb(QColor::fromHslF(c.hslHueF(), c.hslSaturationF(), 0.08f + 0.27f * c.lightnessF()));
}

QPalette NightPalette(const QPalette& day) {
  QPalette night = day;
  constexpr QPalette::ColorRole kForeground[] = {
      QPalette::WindowText,      QPalette::Text,        QPalette::ButtonText,
      QPalette::BrightText,      QPalette::ToolTipText, QPalette::HighlightedText,
      QPalette::PlaceholderText, QPalette::Link,        QPalette::LinkVisited};
  constexpr QPalette::ColorRole kBackground[] = {QPalette::Window,        QPalette::Base,
                                                 QPalette::AlternateBase, QPalette::Button,
                                                 QPalette::ToolTipBase,   QPalette::Highlight};
  constexpr QPalette::ColorRole kBevel[] = {QPalette::Light, QPalette::Midlight, QPalette::Mid,
                                            QPalette::Dark, QPalette::Shadow};
  for (const QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const auto shade = [&](QPalette::ColorRole role, Rgb (*to)(Rgb)) {
      night.setColor(g, role, ToColor(to(ToRgb(day.color(g, role)))));
    };
    for (const QPalette::ColorRole r : kForeground) shade(r, NightForeground);
    for (const QPalette::ColorRole r : kBackground) shade(r, NightBackground);
    for (const QPalette::ColorRole r : kBevel) shade(r, NightBevel);
  }
  return night;
}

}  // namespace ordax
