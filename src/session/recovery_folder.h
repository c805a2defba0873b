#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "platform/clock.h"
#include "record/event_log.h"

namespace ordax {

// The hidden folder of the data folder that holds the recovery copy of what exit
// writes there: the day track, the event log and the marks, each under a fixed
// name, and the stamp: the "yyyymmddhhnn" of the time the last copy was made
// and the number of day-track records the copy holds. The day track grows by
// appending and is flushed before the stamp counts its new records; every
// other file is replaced whole. So a power cut leaves each part whole, and the
// day track whole up to the count.
struct RecoveryFolder {
  static constexpr std::string_view kName = ".recovery";
  static constexpr std::string_view kStamp = "stamp.txt";
  static constexpr std::string_view kDayTrack = "daytrack.dtb";
  static constexpr std::string_view kLog = "log.txt";
  static constexpr std::string_view kMarks = "marks.txt";
  // Where a copy goes while it is being removed (see RemoveRecoveryCopy).
  static constexpr std::string_view kRemovedName = ".recovery-removed";
  // A copy that does not read is kept under this name and "yyyymmddhhnn".
  static constexpr std::string_view kBadPrefix = ".recovery-bad-";

  // The folder of the copy in `dataFolder` (which ends with "/"), ending with "/".
  static std::string In(const std::string& dataFolder) {
    return dataFolder + std::string(kName) + "/";
  }
};

// The stamp's lines: the time of the copy, then the number of its records.
std::vector<std::string> RecoveryStampLines(Timestamp copied, Integer dayTrackRecords);

// The line on the Log page that tells the co-driver what was written out.
constexpr std::string_view kRestoredText = "前回終了できなかった記録を復元しました: ";
// Below it, when the day track's last records were torn and are left out.
constexpr std::string_view kTornText = "途中で切れた最後の記録を除きました: ";
// The line for a copy that does not read, with the folder it is kept in; the
// reason goes below it.
constexpr std::string_view kSetAsideText = "前回の記録のコピーを読めないため残しました: ";

// Removes the copy from `dataFolder`. It is renamed away first, in one step, so
// a kill during the removal never leaves part of a copy to be restored again;
// what the rename left is removed here, or by the next call.
bool RemoveRecoveryCopy(const std::string& dataFolder, std::string& error);

// What a run that ended without its exit left in `dataFolder`: writes the copy
// out as the usual files, the day track and log named after the time of the
// copy (WriteTimeNamedFile), the marks as the marks file; logs one line naming
// them and removes the copy. `restored` gets the names. With no copy, nothing.
// Only a copy that reads whole is written out: the day track's records up to
// the stamp's count, each holding a position on the earth (a torn end is cut
// at the last whole record, said below the line), marks lines that all read as
// marks, text without NUL bytes. One that does not is written out not at all
// but kept as RecoveryFolder::kBadPrefix + the time now, and a line on the log
// says where and why. A file that cannot be written gives false with the
// error, and the copy stays for the next start.
bool RestoreRecoveryCopy(const std::string& dataFolder, EventLog& log, Clock& clock,
                         std::vector<std::string>& restored, std::string& error);

}  // namespace ordax
