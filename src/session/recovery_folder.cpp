#include "session/recovery_folder.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "engine/text.h"
#include "files/day_track_file.h"
#include "files/log_file.h"
#include "files/marks_waypoints_file.h"
#include "files/path_record_check.h"
#include "files/path_record_codec.h"
#include "files/text_file.h"
#include "files/time_named_file.h"
#include "platform/file_replacer.h"
#include "platform/file_system.h"
#include "record/day_track.h"
#include "record/mark_ring.h"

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

struct Stamp {
  Timestamp Time = 0;
  // The day-track records the copy holds. Without a stamp, none: the first
  // append comes before the first stamp. Nothing for a stamp without the count
  // (a copy made before it was kept there), whose whole records all count.
  std::optional<long long> Records = 0;
};

// The time of the copy; a stamp that is missing or not "yyyymmddhhnn" (which no
// copy of ours writes) gives the time now. False with the reason for a stamp
// that cannot be read or whose count is not one.
bool ReadStamp(const std::string& folder, Clock& clock, Stamp& stamp, std::string& reason) {
  stamp = Stamp{clock.Now(), 0};
  std::vector<std::string> lines;
  const ReadResult r = ReadTextLines(folder + std::string(RecoveryFolder::kStamp), lines, reason);
  if (r == ReadResult::Failed) return false;
  if (r == ReadResult::Missing || lines.empty()) return true;
  stamp.Records.reset();
  if (lines.size() >= 2) {
    long long records = 0;
    if (!ReadInteger(lines[1], records) || records < 0 || records > DayTrack::kSize) {
      reason = std::string(RecoveryFolder::kStamp) + ": no count of records";
      return false;
    }
    stamp.Records = records;
  }
  if (lines[0].size() != 12) return true;
  int v[5] = {};
  const int widths[5] = {4, 2, 2, 2, 2};
  std::size_t at = 0;
  for (int k = 0; k < 5; ++k) {
    for (int d = 0; d < widths[k]; ++d, ++at) {
      const char c = lines[0][at];
      if (c < '0' || c > '9') return true;
      v[k] = v[k] * 10 + (c - '0');
    }
  }
  if (v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > DaysInMonth(v[0], v[1]) || v[3] > 23 ||
      v[4] > 59) {
    return true;
  }
  stamp.Time = EncodeDateTime({v[0], v[1], v[2], v[3], v[4], 0, 0});
  return true;
}

// Bounds of what a copy of ours holds; more is no copy of ours. A log grows all
// day but not past this.
constexpr std::size_t kLargestLog = std::size_t{64} << 20;
constexpr std::size_t kLargestMarks = std::size_t{1} << 20;

// The parts of a copy as they are written out, once each has been read and
// checked. A part that is missing or empty has no bytes.
struct DecodedCopy {
  std::string DayTrack, Log, Marks;
  // The day track's last records were torn: bytes cut from its end.
  std::size_t TornBytes = 0;
};

// Reads a part of at most `largest` bytes. False with the reason when it cannot
// be read or is larger.
bool ReadPart(const std::string& copy, std::string_view name, std::size_t largest,
              std::string& bytes, std::string& reason) {
  std::string error;
  switch (ReadWholeFile(copy + std::string(name), bytes, error, largest + 1)) {
    case ReadResult::Missing:
      bytes.clear();
      return true;
    case ReadResult::Failed:
      reason = error;
      return false;
    case ReadResult::Ok:
      break;
  }
  if (bytes.size() > largest) {
    reason = std::string(name) + ": larger than any copy";
    return false;
  }
  return true;
}

// Reads and checks every part: a copy is written out only when all of it
// decodes. The day track's records are checked as a reference path's are, its
// torn tail cut at the last whole record; every marks line must read as a
// mark; no text part holds a NUL, which no text of ours does and a file that a
// power cut left unwritten is full of. False with the reason otherwise.
bool DecodeCopy(const std::string& copy, const Stamp& stamp, DecodedCopy& out,
                std::string& reason) {
  constexpr std::size_t kLargestDay = std::size_t{DayTrack::kSize} * PathRecord::kFileSize;
  std::string day;
  if (!ReadPart(copy, RecoveryFolder::kDayTrack, kLargestDay + PathRecord::kFileSize, day,
                reason)) {
    return false;
  }
  std::size_t whole = day.size() / PathRecord::kFileSize;
  if (whole > static_cast<std::size_t>(DayTrack::kSize)) {
    reason = std::string(RecoveryFolder::kDayTrack) + ": larger than any copy";
    return false;
  }
  if (stamp.Records) {
    // Records past the count are an append that the copy never finished; the
    // counted ones were on the disk before the count was.
    const auto counted = static_cast<std::size_t>(*stamp.Records);
    if (counted <= whole) {
      whole = counted;
    } else {
      out.TornBytes = counted * PathRecord::kFileSize - whole * PathRecord::kFileSize;
    }
  } else if (day.size() % PathRecord::kFileSize != 0) {
    out.TornBytes = day.size() % PathRecord::kFileSize;
  }
  day.resize(whole * PathRecord::kFileSize);
  const auto* data = reinterpret_cast<const unsigned char*>(day.data());
  for (std::size_t i = 0; i < whole; ++i) {
    const PathRecord r = DecodePathRecord(data + i * PathRecord::kFileSize);
    if (!PlausiblePosition(r.Lat, r.Lon)) {
      reason = std::string(RecoveryFolder::kDayTrack) + ": record " + std::to_string(i) +
               " holds no position on the earth";
      return false;
    }
  }
  out.DayTrack = std::move(day);

  if (!ReadPart(copy, RecoveryFolder::kLog, kLargestLog, out.Log, reason)) return false;
  if (out.Log.find('\0') != std::string::npos) {
    reason = std::string(RecoveryFolder::kLog) + ": not text";
    return false;
  }
  if (!ReadPart(copy, RecoveryFolder::kMarks, kLargestMarks, out.Marks, reason)) return false;
  const std::vector<std::string> lines = SplitTextLines(out.Marks);
  if (lines.size() > static_cast<std::size_t>(MarkRing::kSize)) {
    reason = std::string(RecoveryFolder::kMarks) + ": more marks than the ring holds";
    return false;
  }
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Extended lat = 0, lon = 0;
    if (!ReadMarkLine(lines[k], lat, lon)) {
      reason =
          std::string(RecoveryFolder::kMarks) + ": line " + std::to_string(k + 1) + " is no mark";
      return false;
    }
  }
  return true;
}

// Moves an unreadable copy aside, under a name no start-up takes for a copy,
// and returns that name ("" with the error when it cannot be moved).
std::string SetAside(const std::string& dataFolder, Clock& clock, std::string& error) {
  const std::string base = std::string(RecoveryFolder::kBadPrefix) + FileTimeStamp(clock.Now());
  for (int k = 1; k < 100; ++k) {
    const std::string name = k == 1 ? base : base + "-" + std::to_string(k);
    if (std::filesystem::symlink_status(dataFolder + name).type() !=
        std::filesystem::file_type::not_found) {
      continue;
    }
    if (!RenamePath(WithoutSlash(RecoveryFolder::In(dataFolder)), dataFolder + name, error) ||
        !SyncFolder(dataFolder, error)) {
      return {};
    }
    return name + "/";
  }
  error = dataFolder + base + ": " + SystemErrorText(EEXIST);
  return {};
}

}  // namespace

std::vector<std::string> RecoveryStampLines(Timestamp copied, Integer dayTrackRecords) {
  return {FileTimeStamp(copied), std::to_string(dayTrackRecords)};
}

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
  Stamp stamp;
  DecodedCopy parts;
  std::string reason;
  if (!ReadStamp(copy, clock, stamp, reason) || !DecodeCopy(copy, stamp, parts, reason)) {
    // Never removed: what it holds may still be worth a look.
    const std::string aside = SetAside(dataFolder, clock, error);
    if (aside.empty()) return false;
    log.LogEvent("", std::string(kSetAsideText) + aside, reason, "", 0, 0);
    return true;
  }

  struct Part {
    const std::string& bytes;
    std::string (*nameOf)(Timestamp);  // null: the marks file, under its one name
  };
  const Part written[] = {
      {parts.DayTrack, &DayTrackFileName},
      {parts.Log, &LogFileName},
      {parts.Marks, nullptr},
  };
  std::string tornName;
  for (const Part& p : written) {
    if (p.bytes.empty()) continue;
    std::string name(kMarksFileName);
    const bool ok = p.nameOf != nullptr
                        ? WriteTimeNamedFile(dataFolder, p.nameOf, stamp.Time, p.bytes, name, error)
                        : ReplaceFile(dataFolder + name, p.bytes, error);
    if (!ok) return false;
    if (&p.bytes == &parts.DayTrack && parts.TornBytes > 0) tornName = name;
    restored.push_back(name);
  }
  if (!restored.empty()) {
    std::string line(kRestoredText);
    for (std::size_t k = 0; k < restored.size(); ++k) {
      if (k > 0) line += ", ";
      line += restored[k];
    }
    const std::string torn = tornName.empty() ? std::string() : std::string(kTornText) + tornName;
    log.LogEvent("", line, torn, "", 0, 0);
  }
  return RemoveRecoveryCopy(dataFolder, error);
}

}  // namespace ordax
