#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/rally_state.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/day_track.h"
#include "record/event_log.h"
#include "record/mark_ring.h"

namespace ordax {

// The day track, event log and marks live in memory until exit; a car PC loses
// its power with the ignition. So during the run they are copied, once a minute
// and after every change of the log, into the data folder's RecoveryFolder,
// where the next start finds them if this run never reaches its exit. Each copy
// writes only the parts that changed since the one before. Main thread only:
// the receive thread samples and logs under FixLock, and the files are never
// written while it is held.
class RecoveryCopy {
 public:
  static constexpr long long kIntervalMs = 60000;

  RecoveryCopy(RallyState& state, const MarkRing& marks, EventLog& log, const DayTrack& track,
               Clock& clock);
  RecoveryCopy(const RecoveryCopy&) = delete;
  RecoveryCopy& operator=(const RecoveryCopy&) = delete;

  // Loading `dataFolder`, before its marks: a copy there that is not this run's
  // own was left by a run that died, and is written out (RestoreRecoveryCopy).
  // When that fails the copy has to stay for a later start, so this run keeps
  // none in that folder.
  bool TakeOver(const std::string& dataFolder, std::string& error);
  // `dataFolder` is loaded, and its marks file holds the ring as it is now:
  // copies go there from now on. The copy of the folder before is written
  // afresh into this one at once, and then removed from the old folder.
  bool Follow(const std::string& dataFolder, std::string& error);

  // The refresh tick's step: a copy once a minute has passed since the last
  // attempt (or the clock went back), or when the log changed since. A failure
  // is shown once, until a copy succeeds again.
  void Step(MessageSink& errors);
  // Writes what changed since the last copy, the stamp first; nothing when
  // nothing did. False with the error when a file cannot be written.
  bool Write(std::string& error);
  // Exit, once the usual files are written: the copy is removed.
  bool Remove(std::string& error);

  // The data folder the copies go to; empty before Follow.
  const std::string& DataFolder() const { return folder_; }
  // True while a copy that a dead run left in the data folder blocks this one.
  bool Blocked() const { return blocked_; }

 private:
  void ForgetWritten();

  RallyState& state_;
  const MarkRing& marks_;
  EventLog& log_;
  const DayTrack& track_;
  Clock& clock_;

  std::string folder_;
  bool blocked_ = false;
  std::string blockedFolder_;  // where TakeOver failed

  // What the copy in the folder holds.
  std::string dayBytes_;  // the day track's records encoded so far
  Integer writtenDayCount_ = 0;
  std::optional<std::uint64_t> writtenLogGeneration_;
  bool logInCopy_ = false;
  std::vector<std::string> writtenMarks_;  // in the copy, or else in the marks file

  std::optional<Timestamp> lastAttempt_;
  std::optional<std::uint64_t> attemptedLogGeneration_;
  bool failing_ = false;
};

}  // namespace ordax
