/*
 * Turns the sampled day track into fixed-size path records and writes them to a file named by the
 * minute of saving. One append overload works out where to resume from the buffer's length, the
 * other is told by its caller. Saving encodes the whole track into an empty buffer through the
 * first.
 */
#include "files/day_track_file.h"

#include <algorithm>

#include "files/path_record_codec.h"
#include "files/time_named_file.h"

namespace ordax {

std::string DayTrackFileName(Timestamp now) {
  return "QZ" + FileTimeStamp(now) + ".dtb";
}

std::string EncodeDayTrack(const DayTrack& track) {
  std::string bytes;
  AppendDayTrackRecords(track, track.DayTrackCount, bytes);
  return bytes;
}

void AppendDayTrackRecords(const DayTrack& track, Integer count, std::string& bytes) {
  const auto to = static_cast<std::size_t>(
      std::clamp<Integer>(count, 0, static_cast<Integer>(track.Records.size())));
  // The length is the only progress mark: 256 bytes at 128 a record resume at record 2, so the
  // buffer may hold nothing else. A smaller count cuts it back and encodes nothing.
  const std::size_t from = bytes.size() / PathRecord::kFileSize;
  bytes.resize(to * PathRecord::kFileSize, '\0');
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  for (std::size_t i = from; i < to; ++i) {
    EncodePathRecord(track.Records[i], data + i * PathRecord::kFileSize);
  }
}

void AppendDayTrackRecords(const DayTrack& track, Integer count, Integer from, std::string& bytes) {
  const auto size = static_cast<Integer>(track.Records.size());
  const auto to = static_cast<std::size_t>(std::clamp<Integer>(count, 0, size));
  const auto first = static_cast<std::size_t>(std::clamp<Integer>(from, 0, size));
  // Also keeps the unsigned to - first below from wrapping.
  if (first >= to) return;
  const std::size_t at = bytes.size();
  bytes.resize(at + (to - first) * PathRecord::kFileSize, '\0');
  // Taken after the resize, which may move the buffer.
  auto* data = reinterpret_cast<unsigned char*>(bytes.data()) + at;
  for (std::size_t i = first; i < to; ++i) {
    EncodePathRecord(track.Records[i], data + (i - first) * PathRecord::kFileSize);
  }
}

bool SaveDayTrack(const DayTrack& track, const std::string& dataFolder, Clock& clock,
                  std::string& error) {
  if (track.DayTrackCount <= 0) return true;
  std::string name;
  return WriteTimeNamedFile(dataFolder, &DayTrackFileName, clock.Now(), EncodeDayTrack(track), name,
                            error);
}

}  // namespace ordax
