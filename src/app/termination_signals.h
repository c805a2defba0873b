#pragma once

#include <functional>

namespace ordax {

// SIGTERM, SIGINT and SIGHUP end the program as closing its window does, so the
// day's files are written; `onSignal` runs on the main thread.
void CloseOnTerminationSignals(std::function<void()> onSignal);

}  // namespace ordax
