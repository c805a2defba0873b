/*
 * Builds a minute-resolution stamp from zero-padded parts, largest first, so names sort by local
 * time.
 */
#include "files/file_stamp.h"

#include "engine/text.h"

namespace ordax {

std::string FileTimeStamp(Timestamp now) {
  const LocalDateTime dt = DecodeDateTime(now);
  return Format("%.4d%.2d%.2d%.2d%.2d", dt.Year, dt.Month, dt.Day, dt.Hour, dt.Minute);
}

}  // namespace ordax
