/*
 * Turns text lines into car marks and waypoints, and marks back into text. The load functions read
 * a whole file into lines and parse them only when the read gave Ok. Marks must lie on the earth
 * to be taken, while waypoints are stored without that check.
 */
#include "files/marks_waypoints_file.h"

#include <algorithm>

#include "engine/text.h"
#include "files/path_record_check.h"
#include "files/text_file.h"

namespace ordax {

bool ReadMarkLine(std::string_view line, Extended& lat, Extended& lon) {
  // Parsed into la and lo first, so the caller's lat and lon change only when both fields are
  // good.
  const FieldSplit f(line);
  Extended la = 0, lo = 0;
  if (f.Count() < 2 || !ReadDecimal(f[0], la) || !ReadDecimal(f[1], lo) ||
      !PlausiblePosition(la, lo)) {
    return false;
  }
  lat = la;
  lon = lo;
  return true;
}

void ReadMarks(const std::vector<std::string>& lines, MarkRing& ring) {
  for (const std::string& line : lines) {
    if (ring.MarkRingCount >= MarkRing::kSize) break;
    Extended lat = 0, lon = 0;
    if (!ReadMarkLine(line, lat, lon)) continue;
    // From an empty ring the next slot equals the count, so marks fill slots 0, 1, 2 and so on
    // without gaps, even when lines between them are skipped.
    const auto slot = static_cast<std::size_t>(ring.MarkRingNext % MarkRing::kSize);
    ring.MarkRingLat[slot] = lat;
    ring.MarkRingLon[slot] = lon;
    ++ring.MarkRingCount;
    ++ring.MarkRingNext;
  }
  ring.MarkRingNext = ring.MarkRingCount % MarkRing::kSize;
}

std::vector<std::string> MarksLines(const MarkRing& ring) {
  std::vector<std::string> lines;
  const int count = std::min<int>(ring.MarkRingCount, MarkRing::kSize);
  // A negative count must not reach reserve, where it would turn into a huge unsigned size.
  lines.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    lines.push_back(Format("%.7f,%.7f", ring.MarkRingLat[slot], ring.MarkRingLon[slot]));
  }
  return lines;
}

ReadResult LoadMarksFile(const std::string& dataFolder, MarkRing& ring, std::string& error) {
  std::vector<std::string> lines;
  const ReadResult r = ReadTextLines(dataFolder + std::string(kMarksFileName), lines, error);
  if (r == ReadResult::Ok) ReadMarks(lines, ring);
  return r;
}

bool SaveMarksFile(const std::string& dataFolder, const MarkRing& ring, std::string& error) {
  if (ring.MarkRingCount <= 0) return true;
  return WriteTextLines(dataFolder + std::string(kMarksFileName), MarksLines(ring), error);
}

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
  // ReadWayPoints appends at WayPntCount, so without this a second load would add to the first; a
  // missing file now leaves the list empty.
  points.WayPntCount = 0;
  std::vector<std::string> lines;
  const ReadResult r = ReadTextLines(dataFolder + std::string(kWayPointFileName), lines, error);
  if (r == ReadResult::Ok) ReadWayPoints(lines, points);
  return r;
}

}  // namespace ordax
