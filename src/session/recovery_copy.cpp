#include "session/recovery_copy.h"

#include <pthread.h>

#include <cmath>
#include <filesystem>

#include "files/day_track_file.h"
#include "files/marks_waypoints_file.h"
#include "files/text_file.h"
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

RecoveryCopy::~RecoveryCopy() {
  Settle(false);
  if (writer_.joinable()) {
    writer_.request_stop();
    writer_.join();
  }
}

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
  Settle(true);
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
  // Nothing is written into the old folder after this.
  Settle(true);

  MarkRing ring;
  {
    const FixGuard guard(state_);
    ring = marks_;
  }
  writtenMarks_ = MarksLines(ring);
  ForgetWritten();
  if (old.empty() || blocked_) return true;
  return WriteChanges(folder_, clock_.Now(), error) && RemoveRecoveryCopy(old, error);
}

void RecoveryCopy::Step(MessageSink& errors) {
  if (folder_.empty() || blocked_) return;
  {
    std::lock_guard lock(mutex_);
    if (outcomes_ != shownOutcome_) {
      shownOutcome_ = outcomes_;
      // A disk that refuses the copy refuses it every minute: shown once.
      if (lastFailed_ && !failing_) errors.ShowError(lastError_);
      failing_ = lastFailed_;
    }
  }
  const Timestamp now = clock_.Now();
  const std::uint64_t generation = log_.Generation();
  // In whole milliseconds: a minute of timestamps is not exact in days.
  const long long sinceMs = lastAttempt_ ? std::llround((now - *lastAttempt_) * kMsPerDay) : 0;
  const bool due = !lastAttempt_ || sinceMs >= kIntervalMs || sinceMs < 0;
  if (!due && attemptedLogGeneration_ == generation) return;
  lastAttempt_ = now;
  attemptedLogGeneration_ = generation;
  Hand(now);
}

bool RecoveryCopy::Write(std::string& error) {
  if (folder_.empty() || blocked_) return true;
  Settle(false);
  return WriteChanges(folder_, clock_.Now(), error);
}

void RecoveryCopy::WaitForCopy() {
  Settle(false);
}

bool RecoveryCopy::Remove(std::string& error) {
  if (folder_.empty() || blocked_) return true;
  Settle(true);
  if (!RemoveRecoveryCopy(folder_, error)) return false;
  ForgetWritten();
  return true;
}

void RecoveryCopy::Hand(Timestamp stamp) {
  {
    std::lock_guard lock(mutex_);
    // A copy that has not begun yet is the same copy made a little later.
    pending_ = Job{folder_, stamp};
  }
  if (!writer_.joinable()) {
    writer_ = std::jthread([this](std::stop_token stop) { RunWriter(stop); });
  }
  wake_.notify_one();
}

void RecoveryCopy::Settle(bool drop) {
  std::unique_lock lock(mutex_);
  if (drop) pending_.reset();
  idle_.wait(lock, [this] { return !busy_ && !pending_; });
}

void RecoveryCopy::RunWriter(std::stop_token stop) {
  // The name top and ps show for the thread.
  ::pthread_setname_np(::pthread_self(), "recovery copy");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, stop, [this] { return pending_.has_value(); });
    if (!pending_) return;  // asked to stop, with nothing in hand
    const Job job = std::move(*pending_);
    pending_.reset();
    busy_ = true;
    lock.unlock();
    std::string error;
    const bool ok = WriteChanges(job.Folder, job.Stamp, error);
    lock.lock();
    busy_ = false;
    ++outcomes_;
    lastFailed_ = !ok;
    lastError_ = std::move(error);
    idle_.notify_all();
  }
}

bool RecoveryCopy::WriteChanges(const std::string& folder, Timestamp stamp, std::string& error) {
  Integer count = 0;
  MarkRing ring;
  {
    const FixGuard guard(state_);
    count = track_.DayTrackCount;
    ring = marks_;
  }
  const bool logChanged = writtenLogGeneration_ != log_.Generation();
  std::uint64_t generation = 0;
  const std::vector<std::string> lines =
      logChanged ? log_.Lines(generation) : std::vector<std::string>{};
  const std::vector<std::string> marks = MarksLines(ring);

  const bool day = count > writtenDayCount_;
  const bool log = logChanged && (!lines.empty() || logInCopy_);
  const bool mark = marks != writtenMarks_;
  if (!day && !log && !mark) {
    if (logChanged) writtenLogGeneration_ = generation;
    return true;
  }

  const std::string copy = RecoveryFolder::In(folder);
  if (!MakeFolder(copy, error)) return false;
  if (day) {
    // Only the records that are new go to the disk. Sampled records never
    // change again, and FixLock handed over those below `count`.
    recordBytes_.clear();
    AppendDayTrackRecords(track_, count, writtenDayCount_, recordBytes_);
    const auto offset = static_cast<std::uint64_t>(writtenDayCount_) * PathRecord::kFileSize;
    if (!WriteFileFrom(copy + std::string(RecoveryFolder::kDayTrack), offset, recordBytes_,
                       error)) {
      return false;
    }
  }
  // The stamp once the records are on the disk, and before the other parts:
  // it says how many records the copy holds, so records of an append that a
  // power cut stopped are not part of it; and a copy cut short carries a time
  // no earlier than anything in it, as the names exit gives do.
  const Integer records = day ? count : writtenDayCount_;
  if (!WriteTextLines(copy + std::string(RecoveryFolder::kStamp),
                      RecoveryStampLines(stamp, records), error)) {
    return false;
  }
  writtenDayCount_ = records;
  if (log) {
    const std::string path = copy + std::string(RecoveryFolder::kLog);
    if (!(lines.empty() ? RemovePath(path, error) : WriteTextLines(path, lines, error))) {
      return false;
    }
    logInCopy_ = !lines.empty();
  }
  if (logChanged) writtenLogGeneration_ = generation;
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

}  // namespace ordax
