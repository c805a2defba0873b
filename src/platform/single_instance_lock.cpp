#include "platform/single_instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/file_system.h"
#include "platform/outside_text.h"

namespace ordax {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Makes the private folder when missing, and checks that it is a folder of
// `uid`'s, not a link, that nobody else may write into. False with the reason.
bool PrepareFolder(const std::string& folder, unsigned uid, std::string& problem) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = folder + ": " + strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    problem = folder + ": " + strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
    problem = folder + ": not a folder but " + (S_ISLNK(st.st_mode) ? "a link" : "a file");
    return false;
  }
  if (st.st_uid != uid) {
    problem = folder + ": belongs to " + UserText(st.st_uid);
    return false;
  }
  // Ours: others may not write into it from now on. In a folder like /tmp, whose
  // sticky bit keeps others from renaming it, it is still the folder checked.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    problem = folder + ": " + strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const SingleInstanceLockPlace& place, unsigned uid)
    : path_(place.Path) {
  Take(place.PrivateFolder, uid);
}

SingleInstanceLock::SingleInstanceLock(std::string path) : path_(std::move(path)) {
  Take(false, ::getuid());
}

void SingleInstanceLock::Take(bool privateFolder, unsigned uid) {
  if (privateFolder && !PrepareFolder(FolderOf(path_), uid, problem_)) return;
  // Close-on-exec: a program started from here (a browser for a map link) must
  // not go on holding the lock after we have ended. No symlink is followed, so a
  // link planted in the folder cannot point the open at another file.
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd_ < 0) {
    problem_ = path_ + ": " + strerror(errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != uid) {
    problem_ = path_ + ": " +
               (!S_ISREG(st.st_mode) ? std::string("not a plain file")
                                     : "belongs to " + UserText(st.st_uid));
    close(fd_);
    fd_ = -1;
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

SingleInstanceLockPlace SingleInstanceLockPlaceFor(const std::string& name, const char* runtimeDir,
                                                   unsigned uid, const std::string& tmp) {
  if (runtimeDir && runtimeDir[0] == '/' && UsablePathText(runtimeDir)) {
    std::string folder = runtimeDir;
    if (folder.back() != '/') folder += '/';
    return {folder + name + ".lock", false};
  }
  return {tmp + "/" + name + "-" + std::to_string(uid) + "/" + name + ".lock", true};
}

SingleInstanceLockPlace SingleInstanceLockPlaceFor(const std::string& name) {
  return SingleInstanceLockPlaceFor(name, std::getenv("XDG_RUNTIME_DIR"), getuid());
}

}  // namespace ordax
