#include "platform/single_instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace ordax {

SingleInstanceLock::SingleInstanceLock(std::string path) : path_(std::move(path)) {
  // Close-on-exec: a program started from here (a browser for a map link) must
  // not go on holding the lock after we have ended. No symlink is followed, so a
  // link planted in /tmp cannot point the open at another file.
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ = path_ + ": " + strerror(errno);
    return;
  }
  int rc = 0;
  do {
    rc = flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    outcome_ = Outcome::Held;
    return;
  }
  if (errno == EWOULDBLOCK) {
    outcome_ = Outcome::HeldElsewhere;
  } else {
    problem_ = path_ + ": " + strerror(errno);
  }
  close(fd_);
  fd_ = -1;
}

SingleInstanceLock::~SingleInstanceLock() {
  if (fd_ >= 0) close(fd_);
}

std::string SingleInstanceLockPath(const std::string& name, const char* runtimeDir, unsigned uid) {
  if (runtimeDir && runtimeDir[0] == '/') {
    std::string folder = runtimeDir;
    if (folder.back() != '/') folder += '/';
    return folder + name + ".lock";
  }
  return "/tmp/" + name + "-" + std::to_string(uid) + ".lock";
}

std::string SingleInstanceLockPath(const std::string& name) {
  return SingleInstanceLockPath(name, std::getenv("XDG_RUNTIME_DIR"), getuid());
}

}  // namespace ordax
