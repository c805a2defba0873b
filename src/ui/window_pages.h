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

}  // namespace ordax
