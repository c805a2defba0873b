#include "files/time_named_file.h"

#include <cerrno>

#include "engine/text.h"
#include "platform/file_replacer.h"
#include "platform/file_system.h"

namespace ordax {

bool WriteTimeNamedFile(const std::string& folder, std::string (*nameOf)(Timestamp),
                        Timestamp stamp, const std::string& bytes, std::string& name,
                        std::string& error) {
  // An hour of taken names is no run of ours; something else fills the folder.
  constexpr int kMinutes = 60;
  constexpr Timestamp kMinute = 1.0 / (24 * 60);
  for (int k = 0; k < kMinutes; ++k) {
    name = nameOf(stamp + k * kMinute);
    std::string existing;
    switch (ReadWholeFile(folder + name, existing, error)) {
      case ReadResult::Missing:
        return ReplaceFile(folder + name, bytes, error);
      case ReadResult::Failed:
        // Something that cannot be read holds the name: nothing tells whose.
        return false;
      case ReadResult::Ok:
        if (existing == bytes) return true;
        break;
    }
  }
  name = nameOf(stamp);
  error = folder + name + ": " + SystemErrorText(EEXIST);
  return false;
}

std::string FileTimeStamp(Timestamp now) {
  const LocalDateTime dt = DecodeDateTime(now);
  return Format("%.4d%.2d%.2d%.2d%.2d", dt.Year, dt.Month, dt.Day, dt.Hour, dt.Minute);
}

}  // namespace ordax
