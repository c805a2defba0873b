#pragma once

#include "display/pages.h"

namespace ordax {

class ControlBuilder;

// The controls of the header bar and of each page, at their design places. The
// window finds them again by their names to wire and to update them.
void BuildHeaderBar(ControlBuilder& b);
void BuildStgPage(ControlBuilder& b);
void BuildReccPage(ControlBuilder& b);
void BuildGpsPage(ControlBuilder& b);
void BuildLogPage(ControlBuilder& b);
void BuildDataPage(ControlBuilder& b);
void BuildRegPage(ControlBuilder& b);
void BuildBigPage(ControlBuilder& b);

// The Big page's design font sizes in pixels: at 1024 x 600 on a 10.1" screen
// the figures' capitals stand at least 12 mm high.
inline constexpr int kBigTimeFont = 112;
inline constexpr int kBigFigureFont = 80;

}  // namespace ordax
