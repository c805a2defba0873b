#include "platform/shared_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "platform/file_system.h"

namespace ordax {

namespace {

bool AllDigits(const char* s) {
  if (*s == '\0') return false;
  for (; *s != '\0'; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the process behind /proc/PID has `file` open or mapped. A process
// whose entries we may not read is taken as not holding it: it could not have
// opened a block of mode 0600 of ours either.
bool ProcessHolds(const std::string& proc, const struct stat& file) {
  const std::string fdDir = proc + "/fd";
  if (DIR* d = ::opendir(fdDir.c_str())) {
    bool found = false;
    while (const dirent* e = ::readdir(d)) {
      struct stat st {};
      if (e->d_name[0] != '.' && ::stat((fdDir + "/" + e->d_name).c_str(), &st) == 0 &&
          SameFile(st, file)) {
        found = true;
        break;
      }
    }
    ::closedir(d);
    if (found) return true;
  }
  // A mapping outlives the descriptor it was made from. Lines read
  // "start-end perms offset major:minor inode path".
  std::ifstream maps(proc + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(line.c_str(), "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) == 3 &&
        inode == file.st_ino && major == ::major(file.st_dev) && minor == ::minor(file.st_dev)) {
      return true;
    }
  }
  return false;
}

// Whether any process, this one included, has `file` open or mapped.
bool AnyProcessHolds(const struct stat& file) {
  DIR* d = ::opendir("/proc");
  if (d == nullptr) return true;  // cannot tell: take it as held
  bool held = false;
  while (const dirent* e = ::readdir(d)) {
    if (AllDigits(e->d_name) && ProcessHolds(std::string("/proc/") + e->d_name, file)) {
      held = true;
      break;
    }
  }
  ::closedir(d);
  return held;
}

// Removes the existing block `name` when `existing` allows it. False with the
// reason when it stays. A block of another user's is never ours to replace:
// `foreign` is raised and the reason names its owner. (On Linux the blocks are
// the files of /dev/shm.)
bool RemoveExisting(const std::string& name, SharedMemory::Existing existing, std::string& error,
                    bool& foreign) {
  struct stat named {};
  if (::lstat(("/dev/shm" + name).c_str(), &named) == 0 && named.st_uid != ::geteuid()) {
    error = name + ": a block of " + UserText(named.st_uid) + " holds the name";
    foreign = true;
    return false;
  }
  if (existing == SharedMemory::Existing::Refuse) {
    error = name + ": " + SystemErrorText(EEXIST);
    return false;
  }
  if (existing == SharedMemory::Existing::ReplaceUnheld) {
    const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0) {
      if (errno == ENOENT) return true;  // gone meanwhile
      error = name + ": exists and cannot be examined: " + SystemErrorText(errno);
      return false;
    }
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known || AnyProcessHolds(st)) {
      error = name + ": exists and a running process holds it";
      return false;
    }
  }
  if (::shm_unlink(name.c_str()) != 0 && errno != ENOENT) {
    error = name + ": exists and cannot be removed: " + SystemErrorText(errno);
    return false;
  }
  return true;
}

}  // namespace

bool SharedMemory::Create(const std::string& name, std::size_t size, Existing existing,
                          std::string& error) {
  Close();
  foreign_ = false;
  int fd = ::shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
  if (fd < 0 && errno == EEXIST) {
    if (!RemoveExisting(name, existing, error, foreign_)) return false;
    fd = ::shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
  }
  if (fd < 0) {
    error = name + ": " + SystemErrorText(errno);
    return false;
  }
  void* data = MAP_FAILED;
  if (::ftruncate(fd, static_cast<off_t>(size)) == 0) {
    data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  if (data == MAP_FAILED) {
    error = name + ": " + SystemErrorText(errno);
    ::close(fd);
    ::shm_unlink(name.c_str());
    return false;
  }
  name_ = name;
  fd_ = fd;
  data_ = static_cast<unsigned char*>(data);
  size_ = size;
  creator_ = true;
  return true;
}

SharedMemory::OpenResult SharedMemory::OpenReadOnly(const std::string& name, std::size_t minSize,
                                                    std::string& error) {
  Close();
  const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) {
    if (errno == ENOENT) return OpenResult::Missing;
    error = name + ": " + SystemErrorText(errno);
    return OpenResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = name + ": " + SystemErrorText(errno);
    ::close(fd);
    return OpenResult::Failed;
  }
  const auto size = static_cast<std::size_t>(st.st_size);
  if (size < minSize || size == 0) {
    error = name + ": " + std::to_string(size) + " bytes, " + std::to_string(minSize) + " wanted";
    ::close(fd);
    return OpenResult::Failed;
  }
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
  if (data == MAP_FAILED) {
    error = name + ": " + SystemErrorText(errno);
    ::close(fd);
    return OpenResult::Failed;
  }
  name_ = name;
  fd_ = fd;
  data_ = static_cast<unsigned char*>(data);
  size_ = size;
  creator_ = false;
  return OpenResult::Ok;
}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    Close();
    name_ = std::move(other.name_);
    fd_ = std::exchange(other.fd_, -1);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    creator_ = std::exchange(other.creator_, false);
    other.name_.clear();
  }
  return *this;
}

bool SharedMemory::StillNamed() const {
  struct stat st {};
  return fd_ >= 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
}

void SharedMemory::Close() {
  if (data_ != nullptr) ::munmap(data_, size_);
  if (creator_ && StillNamed()) ::shm_unlink(name_.c_str());
  if (fd_ >= 0) ::close(fd_);
  name_.clear();
  fd_ = -1;
  data_ = nullptr;
  size_ = 0;
  creator_ = false;
}

}  // namespace ordax
