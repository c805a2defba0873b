#include "files/marks_waypoints_file.h"

#include <algorithm>

#include "engine/text.h"
#include "files/text_file.h"

namespace ordax {

void ReadMarks(const std::vector<std::string>& lines, MarkRing& ring) {
  for (const std::string& line : lines) {
    if (ring.MarkRingCount >= MarkRing::kSize) break;
    const FieldSplit f(line);
    if (f.Count() < 2) continue;
    const auto slot = static_cast<std::size_t>(ring.MarkRingNext % MarkRing::kSize);
    ring.MarkRingLat[slot] = ReadNumber(f[0]);
    ring.MarkRingLon[slot] = ReadNumber(f[1]);
    ++ring.MarkRingCount;
    ++ring.MarkRingNext;
  }
  ring.MarkRingNext = ring.MarkRingCount % MarkRing::kSize;
}

std::vector<std::string> MarksLines(const MarkRing& ring) {
  std::vector<std::string> lines;
  const int count = std::min<int>(ring.MarkRingCount, MarkRing::kSize);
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
  points.WayPntCount = 0;
  std::vector<std::string> lines;
  const ReadResult r = ReadTextLines(dataFolder + std::string(kWayPointFileName), lines, error);
  if (r == ReadResult::Ok) ReadWayPoints(lines, points);
  return r;
}

}  // namespace ordax
