#pragma once

#include "commands/keypad_form.h"

namespace ordax {

// "=" of the map factor dialog: with the last map leg in road-book km in
// MapStack and the road book's distance for it typed into EditOD, puts
// MapStack / EditOD x MapK into Edit ("%.6f"), the factor that makes the two
// agree. An empty EditOD or one that reads 0 leaves Edit as it was.
void SpeedButtonCalKClick(KeypadForm& form);

}  // namespace ordax
