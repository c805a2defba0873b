#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace ordax {

std::string SystemErrorText(int err) {
  return std::system_category().message(err);
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                         std::size_t maxBytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = path + ": " + SystemErrorText(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = path + ": " + SystemErrorText(S_ISDIR(st.st_mode) ? EISDIR : errno);
    ::close(fd);
    return ReadResult::Failed;
  }
  // A regular file is read in one call of its known size; others (pipes, /proc)
  // in chunks until their end.
  const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
  std::size_t limit = maxBytes;
  if (sized && static_cast<uint64_t>(st.st_size) < limit) {
    limit = static_cast<std::size_t>(st.st_size);
  }
  std::size_t got = 0;
  while (got < limit) {
    if (got == bytes.size()) bytes.resize(sized ? limit : std::min(limit, got + 65536));
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = path + ": " + SystemErrorText(errno);
      ::close(fd);
      bytes.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  return ReadResult::Ok;
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) {
  entries.clear();
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) {
    error = folder + ": " + SystemErrorText(errno);
    return false;
  }
  const int dfd = ::dirfd(dir);
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) break;
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      regular = ::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    entries.push_back({name, regular});
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) {
    error = folder + ": " + SystemErrorText(err);
    return false;
  }
  return true;
}

}  // namespace ordax
