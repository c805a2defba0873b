#pragma once

#include <string>

namespace ordax {

// Where the lock of a name lives, and whether its folder is one the lock makes
// for itself.
struct SingleInstanceLockPlace {
  std::string Path;
  // The folder of Path is a private one in a folder that every user may write
  // into: it is made (mode 0700) when missing, and must be a folder, not a
  // link, of this user's own.
  bool PrivateFolder = false;
};

// The named lock that lets one copy of the program run: an exclusive flock on a
// file named after the lock. The kernel drops it when its holder ends, however it
// ends, so a copy that crashed never keeps the next one out; nothing else ever
// releases it while the holder runs. The file, and a private folder around it,
// must belong to the user: another user's file could be held to keep every
// copy out, or be one that no copy can lock, so that two run.
class SingleInstanceLock {
 public:
  enum class Outcome {
    Held,           // this process holds it: no other copy runs
    HeldElsewhere,  // another process holds it
    Unavailable,    // the lock file could not be had, or is not the user's own
  };

  // Tries once, without waiting, on the file at `path`, for the user `uid`.
  SingleInstanceLock(const SingleInstanceLockPlace& place, unsigned uid);
  // The same for this process's user, on a file in a folder of its own.
  explicit SingleInstanceLock(std::string path);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  Outcome Result() const { return outcome_; }
  bool Held() const { return outcome_ == Outcome::Held; }
  const std::string& Path() const { return path_; }
  // "path: reason" when Unavailable; a file or folder of another user is
  // named with its owner.
  const std::string& Problem() const { return problem_; }

 private:
  void Take(bool privateFolder, unsigned uid);

  std::string path_;
  std::string problem_;
  int fd_ = -1;
  Outcome outcome_ = Outcome::Unavailable;
};

// The place of the lock of `name`: "<name>.lock" in `runtimeDir`
// ($XDG_RUNTIME_DIR, the user's own folder) when that is an absolute path,
// else in the private folder "<tmp>/<name>-<uid>/", so that another user's
// copy, or a file planted there, never stands in for ours.
SingleInstanceLockPlace SingleInstanceLockPlaceFor(const std::string& name, const char* runtimeDir,
                                                   unsigned uid, const std::string& tmp = "/tmp");

// SingleInstanceLockPlaceFor this process's environment and user.
SingleInstanceLockPlace SingleInstanceLockPlaceFor(const std::string& name);

}  // namespace ordax
