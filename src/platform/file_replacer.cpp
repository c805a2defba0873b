#include "platform/file_replacer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace ordax {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string Failure(const std::string& path, int err) {
  return path + ": " + SystemErrorText(err);
}

// Temporary names are "." NAME "." PID "-" 8 hex digits ".tmp".
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTagDigits = 8;

// The PID in a temporary's name, or 0 when `name` is not one of ours.
long TemporaryOwner(std::string_view name) {
  if (name.empty() || name[0] != '.' || !name.ends_with(kTempEnd)) return 0;
  name.remove_suffix(kTempEnd.size());
  if (name.size() < kTagDigits + 1) return 0;
  for (char c : name.substr(name.size() - kTagDigits)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return 0;
  }
  name.remove_suffix(kTagDigits);
  if (name.back() != '-') return 0;
  name.remove_suffix(1);
  const std::size_t dot = name.rfind('.');
  // NAME is not empty: the dot before the PID is not the leading one.
  if (dot == std::string_view::npos || dot < 2) return 0;
  const std::string_view digits = name.substr(dot + 1);
  if (digits.empty() || digits.size() > 9) return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ProcessRuns(long pid) {
  // EPERM: it runs, under another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

FileReplacer::FileReplacer(std::string path) : path_(std::move(path)) {}

FileReplacer::~FileReplacer() {
  Discard();
}

void FileReplacer::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!committed_ && !tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

bool FileReplacer::Open(std::string& error) {
  Discard();
  committed_ = false;
  // A hidden name that no reader of the folder takes for a data file (the
  // extension is not kept). Created exclusively; a clash only draws again.
  std::random_device rd;
  const std::size_t slash = path_.rfind('/');
  const std::string stem = slash == std::string::npos
                               ? "." + path_
                               : path_.substr(0, slash + 1) + "." + path_.substr(slash + 1);
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%ld-%08x%s", static_cast<long>(::getpid()),
                  static_cast<unsigned>(rd()), kTempEnd.data());
    const std::string candidate = stem + suffix;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fd_ = fd;
      tempPath_ = candidate;
      return true;
    }
    if (errno != EEXIST) {
      error = Failure(path_, errno);
      return false;
    }
  }
  error = Failure(path_, EEXIST);
  return false;
}

bool FileReplacer::Write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = Failure(path_, EBADF);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = Failure(path_, errno);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileReplacer::Flush(std::string& error) {
  if (fd_ < 0 || ::fsync(fd_) != 0) {
    error = Failure(path_, fd_ < 0 ? EBADF : errno);
    return false;
  }
  return true;
}

bool FileReplacer::Commit(std::string& error) {
  if (!Flush(error)) return false;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    error = Failure(path_, errno);
    return false;
  }
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    error = Failure(path_, errno);
    return false;
  }
  committed_ = true;
  tempPath_.clear();
  // The rename itself reaches the disk only with its folder; until then a power
  // cut can bring the old file back, so a failure here is a failed write.
  if (const int err = SyncFolderErrno(FolderOf(path_)); err != 0) {
    error = Failure(path_, err);
    return false;
  }
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  FileReplacer file(path);
  return file.Open(error) && file.Write(bytes, error) && file.Commit(error);
}

bool RemoveLeftoverTemporaries(const std::string& folder, std::string& error) {
  std::vector<FolderEntry> entries;
  std::string listError;
  if (!ListFolder(folder, entries, listError)) return true;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  bool ok = true;
  for (const FolderEntry& e : entries) {
    if (!e.RegularFile) continue;
    const long pid = TemporaryOwner(e.Name);
    if (pid == 0 || ProcessRuns(pid)) continue;
    const std::string path = prefix + e.Name;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && ok) {
      error = Failure(path, errno);
      ok = false;
    }
  }
  return ok;
}

}  // namespace ordax
