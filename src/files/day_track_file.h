#pragma once

#include <string>

#include "platform/clock.h"
#include "record/day_track.h"

namespace ordax {

// "QZ" + "yyyymmddhhnn" of now + ".dtb".
std::string DayTrackFileName(Timestamp now);

// The bytes of records 0 to DayTrackCount - 1, 128 each, unchanged.
std::string EncodeDayTrack(const DayTrack& track);

// SaveDayTrack: writes the day track into the data folder under the exit time;
// nothing when it is empty. Call once the receive side has stopped sampling.
bool SaveDayTrack(const DayTrack& track, const std::string& dataFolder, Clock& clock,
                  std::string& error);

}  // namespace ordax
