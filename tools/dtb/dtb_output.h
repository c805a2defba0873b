#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "record/path_record.h"

namespace ordax {

// The three views of a path or day-track file that ordax-dtb prints.

// One line per record: index, local date and time, elapsed days and seconds,
// latitude, longitude, altitude, speed, reverse course, trip, satellites.
std::string DumpRecords(const std::vector<PathRecord>& records);

// The lines the CSV export writes for the same points, CR LF ends.
std::string CsvRecords(const std::vector<PathRecord>& records);

// A GPX 1.1 track: position, elevation, time in UTC (local time + biasMinutes),
// satellites and speed in m/s (the track-point extension map programs read).
std::string GpxRecords(const std::vector<PathRecord>& records, std::string_view trackName,
                       int biasMinutes);

}  // namespace ordax
