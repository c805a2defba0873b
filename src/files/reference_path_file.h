#pragma once

#include <string>
#include <string_view>

#include "record/reference_path.h"

namespace ordax {

// The start position a reference file name carries: "PTH_" + latitude and
// longitude times 10^7, "%.9d%.10d", + ".dtb". North and east names are read at
// the fixed places (characters 5 to 13 and 14 to 23), so any name of at least
// 27 characters starting "PTH_" gives a position, as the car PC's other tools
// expect; a field that begins with "-" (south or west) is one character wider.
// False for a name that is no reference file name.
bool ReferenceNameStart(std::string_view name, Extended& lat, Extended& lon);

// Unless a reference is loaded already, looks through the data folder's *.dtb
// files, in listing order, for the first reference file whose start lies within
// 300 m (bounds excluded) of the car, and loads its first 36000 positions.
// Returns false with the error text when that file cannot be read or holds a
// position off the earth (RefCount then stays 0); a folder without a match just
// leaves RefCount at 0.
bool LoadReferencePath(ReferencePath& ref, const std::string& dataFolder, Extended gpsLat,
                       Extended gpsLon, Extended earthRadius, std::string& error);

}  // namespace ordax
