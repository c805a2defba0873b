#include "files/day_track_file.h"

#include <algorithm>

#include "files/file_stamp.h"
#include "files/path_record_codec.h"
#include "platform/file_replacer.h"

namespace ordax {

std::string DayTrackFileName(Timestamp now) {
  return "QZ" + FileTimeStamp(now) + ".dtb";
}

std::string EncodeDayTrack(const DayTrack& track) {
  const auto count = static_cast<std::size_t>(
      std::clamp<Integer>(track.DayTrackCount, 0, static_cast<Integer>(track.Records.size())));
  std::string bytes(count * PathRecord::kFileSize, '\0');
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < count; ++i) {
    EncodePathRecord(track.Records[i], data + i * PathRecord::kFileSize);
  }
  return bytes;
}

bool SaveDayTrack(const DayTrack& track, const std::string& dataFolder, Clock& clock,
                  std::string& error) {
  if (track.DayTrackCount <= 0) return true;
  return ReplaceFile(dataFolder + DayTrackFileName(clock.Now()), EncodeDayTrack(track), error);
}

}  // namespace ordax
