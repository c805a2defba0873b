#pragma once

#include "engine/types.h"

namespace ordax {

// The cosine of a latitude in radians, as std::cos gives it to within the last
// bit of an Extended, without the library's slow argument reduction, which
// glibc's x87 cosine takes for every |x| above pi/4 (latitudes beyond 45
// degrees). Fast for |x| < 3 pi/4; any other x goes to std::cos.
Extended CosLatitude(Extended x);

}  // namespace ordax
