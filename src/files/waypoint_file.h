#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "record/mark_ring.h"

namespace ordax {

constexpr std::string_view kWayPointFileName = "ORDAXcarWayPnt.txt";

// Fills the list from "lat,lon,name" lines, prepared by the user: a line of
// fewer than 3 fields is skipped, a name ends at the next comma, at most 256.
void ReadWayPoints(const std::vector<std::string>& lines, WayPoints& points);

// Empties the list, then loads the waypoint file of dataFolder when there is one.
ReadResult LoadWayPointFile(const std::string& dataFolder, WayPoints& points, std::string& error);

}  // namespace ordax
