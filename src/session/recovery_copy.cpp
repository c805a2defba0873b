#include "session/recovery_copy.h"

#include <cmath>
#include <filesystem>
#include <mutex>

#include "files/day_track_file.h"
#include "files/marks_waypoints_file.h"
#include "files/text_file.h"
#include "files/time_named_file.h"
#include "platform/file_replacer.h"
#include "platform/file_system.h"
#include "session/recovery_folder.h"

namespace ordax {

namespace {

// The same folder, also when spelt another way (a link, "//").
bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

RecoveryCopy::RecoveryCopy(RallyState& state, const MarkRing& marks, EventLog& log,
                           const DayTrack& track, Clock& clock)
    : state_(state), marks_(marks), log_(log), track_(track), clock_(clock) {}

void RecoveryCopy::ForgetWritten() {
  writtenDayCount_ = 0;
  writtenLogGeneration_.reset();
  logInCopy_ = false;
  lastAttempt_.reset();
  attemptedLogGeneration_.reset();
  failing_ = false;
}

bool RecoveryCopy::TakeOver(const std::string& dataFolder, std::string& error) {
  if (!blocked_ && SameFolder(dataFolder, folder_)) return true;
  blockedFolder_.clear();
  std::vector<std::string> restored;
  if (RestoreRecoveryCopy(dataFolder, log_, clock_, restored, error)) return true;
  blockedFolder_ = dataFolder;
  return false;
}

bool RecoveryCopy::Follow(const std::string& dataFolder, std::string& error) {
  const std::string old = blocked_ ? std::string() : folder_;  // a blocked copy is not ours
  const bool same = SameFolder(old, dataFolder);
  folder_ = dataFolder;
  blocked_ = SameFolder(dataFolder, blockedFolder_);
  // Reloaded from the files this run just saved: the copy holds what it held.
  if (same) return true;

  MarkRing ring;
  {
    const FixGuard guard(state_);
    ring = marks_;
  }
  writtenMarks_ = MarksLines(ring);
  ForgetWritten();
  if (old.empty() || blocked_) return true;
  return Write(error) && RemoveRecoveryCopy(old, error);
}

void RecoveryCopy::Step(MessageSink& errors) {
  if (folder_.empty() || blocked_) return;
  const Timestamp now = clock_.Now();
  const std::uint64_t generation = log_.Generation();
  // In whole milliseconds: a minute of timestamps is not exact in days.
  const long long sinceMs = lastAttempt_ ? std::llround((now - *lastAttempt_) * 86400000.0) : 0;
  const bool due = !lastAttempt_ || sinceMs >= kIntervalMs || sinceMs < 0;
  if (!due && attemptedLogGeneration_ == generation) return;
  lastAttempt_ = now;
  attemptedLogGeneration_ = generation;
  std::string error;
  if (Write(error)) {
    failing_ = false;
    return;
  }
  // A disk that refuses the copy refuses it every minute: shown once.
  if (!failing_) errors.ShowError(error);
  failing_ = true;
}

bool RecoveryCopy::Write(std::string& error) {
  if (folder_.empty() || blocked_) return true;
  Integer count = 0;
  MarkRing ring;
  {
    const FixGuard guard(state_);
    count = track_.DayTrackCount;
    ring = marks_;
  }
  std::uint64_t generation = 0;
  const std::vector<std::string> lines = log_.Lines(generation);
  const std::vector<std::string> marks = MarksLines(ring);

  const bool day = count != writtenDayCount_;
  const bool logChanged = writtenLogGeneration_ != generation;
  const bool log = logChanged && (!lines.empty() || logInCopy_);
  const bool mark = marks != writtenMarks_;
  if (!day && !log && !mark) {
    writtenLogGeneration_ = generation;
    return true;
  }

  const std::string copy = RecoveryFolder::In(folder_);
  if (!MakeFolder(copy, error)) return false;
  // The stamp before the parts: a copy cut short carries a time no earlier than
  // anything in it, as the names exit gives do.
  if (!WriteTextLines(copy + std::string(RecoveryFolder::kStamp), {FileTimeStamp(clock_.Now())},
                      error)) {
    return false;
  }
  if (day) {
    // Sampled records never change again, and FixLock handed over those below
    // `count`: they are encoded without holding it.
    AppendDayTrackRecords(track_, count, dayBytes_);
    const std::string path = copy + std::string(RecoveryFolder::kDayTrack);
    if (!(dayBytes_.empty() ? RemovePath(path, error) : ReplaceFile(path, dayBytes_, error))) {
      return false;
    }
    writtenDayCount_ = count;
  }
  if (log) {
    const std::string path = copy + std::string(RecoveryFolder::kLog);
    if (!(lines.empty() ? RemovePath(path, error) : WriteTextLines(path, lines, error))) {
      return false;
    }
    logInCopy_ = !lines.empty();
  }
  writtenLogGeneration_ = generation;
  if (mark) {
    // No marks leave the marks file as it is, at exit as here.
    const std::string path = copy + std::string(RecoveryFolder::kMarks);
    if (!(marks.empty() ? RemovePath(path, error) : WriteTextLines(path, marks, error))) {
      return false;
    }
    writtenMarks_ = marks;
  }
  return true;
}

bool RecoveryCopy::Remove(std::string& error) {
  if (folder_.empty() || blocked_) return true;
  if (!RemoveRecoveryCopy(folder_, error)) return false;
  ForgetWritten();
  return true;
}

}  // namespace ordax
