#pragma once

#include <string>

#include "platform/clock.h"
#include "record/day_track.h"

namespace ordax {

// "QZ" + "yyyymmddhhnn" of now + ".dtb".
std::string DayTrackFileName(Timestamp now);

// The bytes of records 0 to DayTrackCount - 1, 128 each, unchanged.
std::string EncodeDayTrack(const DayTrack& track);
// Extends `bytes`, the encoding of the first records, to records 0 to count - 1
// (count clamped to the track's size). Records once sampled never change, so a
// copy kept up to date this way encodes each record once.
void AppendDayTrackRecords(const DayTrack& track, Integer count, std::string& bytes);
// Appends the encoding of records `from` to count - 1 to `bytes` (both clamped
// to the track's size), for a copy on the disk that holds the first `from`.
void AppendDayTrackRecords(const DayTrack& track, Integer count, Integer from, std::string& bytes);

// SaveDayTrack: writes the day track into the data folder under the exit time
// (WriteTimeNamedFile: another run's track of that minute is kept); nothing
// when it is empty. Call once the receive side has stopped sampling.
bool SaveDayTrack(const DayTrack& track, const std::string& dataFolder, Clock& clock,
                  std::string& error);

}  // namespace ordax
