#pragma once

#include <cstdint>

#include "platform/timestamp.h"

namespace ordax {

// 80-bit x87 extended precision on x86-64.
using Extended = long double;
using Word = uint16_t;
using Integer = int32_t;

constexpr Extended kPi = 3.1415926535897932385L;
// The receiver's speed is in knots.
constexpr Extended kKmhPerKnot = 1.852L;

}  // namespace ordax
