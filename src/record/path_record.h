#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/types.h"

namespace ordax {

// One point of a path file or of the day track. On disk it is 128 bytes,
// little-endian, with every Extended in the 10-byte x87 layout of a 16-byte
// slot; in memory it is a plain struct, encoded field by field when written.
struct PathRecord {
  static constexpr std::size_t kFileSize = 128;

  Timestamp Time = 0;           // offset 0: date and time of the point
  double ElapsedDays = 0;       // offset 8: since the first record of the file
  Extended ElapsedSeconds = 0;  // offset 16
  Extended Lat = 0;             // offset 32
  Extended Lon = 0;             // offset 48
  Extended Alt = 0;             // offset 64
  Extended Speed = 0;           // offset 80
  Extended Course = 0;          // offset 96: reverse course
  Extended Trip = 0;            // offset 112
  int32_t Sats = 0;             // offset 124
};

// Course over ground turned by 180 degrees, in (0, 360]: 0 gives 180, 180 gives 360.
inline Extended ReverseCourse(Extended heading) {
  Extended c = heading + 180;
  if (c > 360) c -= 360;
  return c;
}

}  // namespace ordax
