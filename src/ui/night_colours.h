#pragma once

#include <QPalette>

#include "display/view_set.h"

namespace ordax {

// The window's night colours, made from its day colours so that every control
// keeps its meaning: backgrounds go dark (black stays black), text and figures
// are dimmed to at most 62 % of full brightness, so nothing shines white.
Rgb NightBackground(Rgb day);
Rgb NightForeground(Rgb day);
// The bevel shades: darkened in their order, so a raised edge still reads
// raised.
Rgb NightBevel(Rgb day);

// `day` with every colour of every group turned to its night colour by role.
QPalette NightPalette(const QPalette& day);

}  // namespace ordax
