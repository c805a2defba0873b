#pragma once

#include "engine/types.h"

namespace ordax {

// The cosine of a latitude in radians, as std::cos gives it to within the last
// bit of an Extended. glibc's x87 cosine reduces every |x| above pi/4
// (latitudes beyond 45 degrees) the slow general way; there this takes the sine
// of pi/2 - |x| by its own series instead. Fast for |x| < 3 pi/4; any other x
// goes to std::cos.
Extended CosLatitude(Extended x);

}  // namespace ordax
