/*
 * Loads waypoints from text lines into parallel arrays, with WayPntCount as both the fill level
 * and the next free index.
 */
#include "files/waypoint_file.h"

#include "engine/text.h"
#include "files/text_file.h"

namespace ordax {

// Appends after the entries already counted; the caller resets WayPntCount for a fresh list.
void ReadWayPoints(const std::vector<std::string>& lines, WayPoints& points) {
  for (const std::string& line : lines) {
    if (points.WayPntCount >= WayPoints::kSize) break;
    const FieldSplit f(line);
    if (f.Count() < 3) continue;
    const auto i = static_cast<std::size_t>(points.WayPntCount);
    points.WayPntLat[i] = ReadNumber(f[0]);
    points.WayPntLon[i] = ReadNumber(f[1]);
    points.WayPntName[i] = std::string(f[2]);
    ++points.WayPntCount;
  }
}

ReadResult LoadWayPointFile(const std::string& dataFolder, WayPoints& points, std::string& error) {
  // Reset before reading, so a failed or missing file leaves no old points counted.
  points.WayPntCount = 0;
  std::vector<std::string> lines;
  const ReadResult r = ReadTextLines(dataFolder + std::string(kWayPointFileName), lines, error);
  if (r == ReadResult::Ok) ReadWayPoints(lines, points);
  return r;
}

}  // namespace ordax
