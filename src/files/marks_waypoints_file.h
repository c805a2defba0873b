#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "record/mark_ring.h"

namespace ordax {

constexpr std::string_view kMarksFileName = "ORDAXcarMark.txt";

// A marks line: latitude and longitude in degrees, in decimal notation, of a
// position on the earth (more fields are ignored). False for anything else: a
// line that would put a mark at 0,0 or off the globe is no mark.
bool ReadMarkLine(std::string_view line, Extended& lat, Extended& lon);

// Fills the ring from the lines of a marks file: "lat,lon" (more fields are
// ignored; a line that ReadMarkLine refuses is skipped), at most 256 marks, and
// MarkRingNext left at MarkRingCount mod 256 so that after 256 marks the next
// one overwrites slot 0. The ring is expected empty.
void ReadMarks(const std::vector<std::string>& lines, MarkRing& ring);

// "%.7f,%.7f" of slots 0 to MarkRingCount - 1 in slot order.
std::vector<std::string> MarksLines(const MarkRing& ring);

// Loads the marks file of dataFolder into the (empty) ring; a missing file is Missing.
ReadResult LoadMarksFile(const std::string& dataFolder, MarkRing& ring, std::string& error);

// Writes the marks file only when the ring holds marks; with none an older file
// stays as it is. False with the error text when it cannot be written.
bool SaveMarksFile(const std::string& dataFolder, const MarkRing& ring, std::string& error);

constexpr std::string_view kWayPointFileName = "ORDAXcarWayPnt.txt";

// Fills the list from "lat,lon,name" lines, prepared by the user: a line of
// fewer than 3 fields is skipped, a name ends at the next comma, at most 256.
void ReadWayPoints(const std::vector<std::string>& lines, WayPoints& points);

// Empties the list, then loads the waypoint file of dataFolder when there is one.
ReadResult LoadWayPointFile(const std::string& dataFolder, WayPoints& points, std::string& error);

}  // namespace ordax
