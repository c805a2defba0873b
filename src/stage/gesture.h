#pragma once

namespace ordax {

// How the co-driver reaches a handler on a control: a click of a speed button
// or a double click of a panel. Handlers are run by the control's name.
enum class Gesture { Press, DblClick };

}  // namespace ordax
