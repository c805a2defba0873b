#pragma once

#include <string>

namespace ordax {

// The named lock that lets one copy of the program run: an exclusive flock on a
// file named after the lock. The kernel drops it when its holder ends, however it
// ends, so a copy that crashed never keeps the next one out; nothing else ever
// releases it while the holder runs.
class SingleInstanceLock {
 public:
  enum class Outcome {
    Held,           // this process holds it: no other copy runs
    HeldElsewhere,  // another process holds it
    Unavailable,    // the lock file could not be opened or locked
  };

  // Tries once, without waiting, on the file at `path`.
  explicit SingleInstanceLock(std::string path);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  Outcome Result() const { return outcome_; }
  bool Held() const { return outcome_ == Outcome::Held; }
  const std::string& Path() const { return path_; }
  // "path: reason" when Unavailable.
  const std::string& Problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
  int fd_ = -1;
  Outcome outcome_ = Outcome::Unavailable;
};

// The lock file of `name`: "<name>.lock" in `runtimeDir` ($XDG_RUNTIME_DIR, the
// user's own folder) when that is an absolute path, else "/tmp/<name>-<uid>.lock",
// so that another user's copy, or a file planted there, never stands in for ours.
std::string SingleInstanceLockPath(const std::string& name, const char* runtimeDir, unsigned uid);

// SingleInstanceLockPath for this process's environment and user.
std::string SingleInstanceLockPath(const std::string& name);

}  // namespace ordax
