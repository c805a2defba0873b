#pragma once

#include <cstdint>

namespace ordax::bench {

// Every allocation through the global operator new so far, in this process. A
// benchmark binary that links counted_new.cpp counts them; it is the one place
// where a process-wide counter is the point.
uint64_t Allocations();

}  // namespace ordax::bench
