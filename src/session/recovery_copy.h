#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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
// where the next start finds them if this run never reaches its exit.
//
// A copy writes only what changed since the one before: the day track's new
// records are appended to its copy, the log and the marks are replaced only
// when they changed. The tick only hands a copy over; a thread of its own
// writes it, so no tick waits for the disk. That thread takes FixLock just to
// read the day track's count and the marks ring, as the stage map does, and
// reads the sampled records below that count without it: they never change
// again. Everything else is main thread only.
class RecoveryCopy {
 public:
  static constexpr long long kIntervalMs = 60000;

  RecoveryCopy(RallyState& state, const MarkRing& marks, EventLog& log, const DayTrack& track,
               Clock& clock);
  // A copy handed over is still written; then the thread ends.
  ~RecoveryCopy();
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

  // The refresh tick's step: a copy is handed to the writer once a minute has
  // passed since the last one (or the clock went back), or when the log changed
  // since. A failure the writer met is shown here, once, until a copy succeeds
  // again.
  void Step(MessageSink& errors);
  // Writes what changed since the last copy, on the calling thread once the
  // writer has finished what it had; nothing when nothing changed. False with
  // the error when a file cannot be written.
  bool Write(std::string& error);
  // Returns once the writer has written every copy handed to it.
  void WaitForCopy();
  // Exit, once the usual files are written: the copy is removed (after the one
  // the writer may be writing).
  bool Remove(std::string& error);

  // The data folder the copies go to; empty before Follow.
  const std::string& DataFolder() const { return folder_; }
  // True while a copy that a dead run left in the data folder blocks this one.
  bool Blocked() const { return blocked_; }

 private:
  // What a copy writes into the folder: what changed since the one before.
  bool WriteChanges(const std::string& folder, Timestamp stamp, std::string& error);
  void ForgetWritten();
  // Hands a copy to the writer thread, started on the first one.
  void Hand(Timestamp stamp);
  // Waits until the writer has nothing in hand; with `drop`, a copy not begun
  // yet is dropped instead.
  void Settle(bool drop);
  void RunWriter(std::stop_token stop);

  RallyState& state_;
  const MarkRing& marks_;
  EventLog& log_;
  const DayTrack& track_;
  Clock& clock_;

  // Main thread.
  std::string folder_;
  bool blocked_ = false;
  std::string blockedFolder_;  // where TakeOver failed
  std::optional<Timestamp> lastAttempt_;
  std::optional<std::uint64_t> attemptedLogGeneration_;
  bool failing_ = false;
  std::uint64_t shownOutcome_ = 0;

  // What the copy in the folder holds. The writer thread changes it while a
  // copy is in its hands, the main thread only while it holds none.
  Integer writtenDayCount_ = 0;
  std::optional<std::uint64_t> writtenLogGeneration_;
  bool logInCopy_ = false;
  std::vector<std::string> writtenMarks_;  // in the copy, or else in the marks file
  std::string recordBytes_;                // the new records of a copy, encoded

  // Between the tick and the writer, under mutex_.
  struct Job {
    std::string Folder;
    Timestamp Stamp = 0;
  };
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  std::optional<Job> pending_;
  bool busy_ = false;
  std::uint64_t outcomes_ = 0;  // copies finished, failed or not
  bool lastFailed_ = false;
  std::string lastError_;
  std::jthread writer_;
};

}  // namespace ordax
