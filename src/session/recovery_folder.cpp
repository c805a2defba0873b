#include "session/recovery_folder.h"

#include "files/day_track_file.h"
#include "files/log_file.h"
#include "files/marks_waypoints_file.h"
#include "files/text_file.h"
#include "files/time_named_file.h"
#include "platform/file_replacer.h"
#include "platform/file_system.h"

namespace ordax {

namespace {

std::string WithoutSlash(const std::string& folder) {
  return folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
}

// Removes the files of `folder` and then the folder itself.
bool RemoveFolderAndFiles(const std::string& folder, std::string& error) {
  std::vector<FolderEntry> entries;
  if (!FolderExists(folder)) return true;
  if (!ListFolder(folder, entries, error)) return false;
  for (const FolderEntry& e : entries) {
    if (!RemovePath(folder + e.Name, error)) return false;
  }
  return RemovePath(WithoutSlash(folder), error);
}

// The time of the copy; a stamp that is missing or not "yyyymmddhhnn" (which no
// copy of ours writes) gives the time now.
Timestamp StampTime(const std::string& folder, Clock& clock) {
  std::vector<std::string> lines;
  std::string error;
  if (ReadTextLines(folder + std::string(RecoveryFolder::kStamp), lines, error) != ReadResult::Ok ||
      lines.empty() || lines[0].size() != 12) {
    return clock.Now();
  }
  int v[5] = {};
  const int widths[5] = {4, 2, 2, 2, 2};
  std::size_t at = 0;
  for (int k = 0; k < 5; ++k) {
    for (int d = 0; d < widths[k]; ++d, ++at) {
      const char c = lines[0][at];
      if (c < '0' || c > '9') return clock.Now();
      v[k] = v[k] * 10 + (c - '0');
    }
  }
  if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > DaysInMonth(v[0], v[1]) || v[3] > 23 ||
      v[4] > 59) {
    return clock.Now();
  }
  return EncodeDateTime({v[0], v[1], v[2], v[3], v[4], 0, 0});
}

}  // namespace

bool RemoveRecoveryCopy(const std::string& dataFolder, std::string& error) {
  const std::string copy = RecoveryFolder::In(dataFolder);
  const std::string removed = dataFolder + std::string(RecoveryFolder::kRemovedName) + "/";
  if (!RemoveFolderAndFiles(removed, error)) return false;
  if (!FolderExists(copy)) return true;
  return RenamePath(WithoutSlash(copy), WithoutSlash(removed), error) &&
         SyncFolder(dataFolder, error) && RemoveFolderAndFiles(removed, error);
}

bool RestoreRecoveryCopy(const std::string& dataFolder, EventLog& log, Clock& clock,
                         std::vector<std::string>& restored, std::string& error) {
  restored.clear();
  const std::string copy = RecoveryFolder::In(dataFolder);
  // A removal that a kill cut short is finished first: that copy was written
  // out already.
  const std::string removed = dataFolder + std::string(RecoveryFolder::kRemovedName) + "/";
  if (!RemoveFolderAndFiles(removed, error)) return false;
  if (!FolderExists(copy)) return true;
  if (!RemoveLeftoverTemporaries(copy, error)) return false;
  const Timestamp stamp = StampTime(copy, clock);

  struct Part {
    std::string_view copyName;
    std::string (*nameOf)(Timestamp);  // null: the marks file, under its one name
  };
  const Part parts[] = {
      {RecoveryFolder::kDayTrack, &DayTrackFileName},
      {RecoveryFolder::kLog, &LogFileName},
      {RecoveryFolder::kMarks, nullptr},
  };
  for (const Part& p : parts) {
    std::string bytes;
    const ReadResult r = ReadWholeFile(copy + std::string(p.copyName), bytes, error);
    if (r == ReadResult::Missing || (r == ReadResult::Ok && bytes.empty())) continue;
    if (r == ReadResult::Failed) return false;
    std::string name(kMarksFileName);
    const bool written = p.nameOf != nullptr
                             ? WriteTimeNamedFile(dataFolder, p.nameOf, stamp, bytes, name, error)
                             : ReplaceFile(dataFolder + name, bytes, error);
    if (!written) return false;
    restored.push_back(name);
  }
  if (!restored.empty()) {
    std::string line(kRestoredText);
    for (std::size_t k = 0; k < restored.size(); ++k) {
      if (k > 0) line += ", ";
      line += restored[k];
    }
    log.LogEvent("", line, "", "", 0, 0);
  }
  return RemoveRecoveryCopy(dataFolder, error);
}

}  // namespace ordax
