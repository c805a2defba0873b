#pragma once

#include <chrono>

namespace ordax::test {

// How long a test waits for what is to come (a line from the receiver, a
// process, a window, a file) before it fails. Ample for a loaded machine: a
// wait that is met returns at once, so only a failing test takes this long.
inline constexpr std::chrono::seconds kTimeOut{10};

}  // namespace ordax::test
