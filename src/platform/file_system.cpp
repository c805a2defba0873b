/*
 * Wraps the POSIX file and folder calls so that callers get a result and a "path: reason" text
 * instead of errno. Reading goes through FileReader, which owns one descriptor; ReadWholeFile
 * opens such a reader, drains it and lets its scope close it. WriteFileFrom flushes the file
 * before it closes it and, for a file it has just made, also flushes the parent folder through
 * SyncFolderErrno. SyncFolder wraps that same routine for callers that want a text.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/outside_text.h"

namespace ordax {

std::string SystemErrorText(int err) {
  return std::system_category().message(err);
}

std::string UserText(unsigned uid) {
  // getpwuid_r puts the strings that `entry` points to in this buffer, so it has to live as long
  // as pw_name is used. When it is too small the call fails and the plain uid form is given.
  std::vector<char> buffer(16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // An unknown uid returns 0 with `found` null, so both are tested. A name with a control byte is
  // left out, as it would garble the message; the uid still tells who it is.
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      !HoldsControlByte(found->pw_name)) {
    return "user " + std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")";
  }
  return "uid " + std::to_string(uid);
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

ReadResult FileReader::Open(const std::string& path, std::string& error) {
  // A reader may be opened again: the old descriptor is closed and the state reset first, so after
  // a failed Open it holds none and KnownSize() is 0.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  knownSize_ = 0;
  path_ = path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = path + ": " + SystemErrorText(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  // open() for reading succeeds on a folder, so the refusal has to come from here. `st` starts
  // zeroed: if fstat itself fails, S_ISDIR is false and errno gives the reason.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = path + ": " + SystemErrorText(S_ISDIR(st.st_mode) ? EISDIR : errno);
    ::close(fd);
    return ReadResult::Failed;
  }
  // Files under /proc are regular but report size 0 even with content, so 0 stands for "not known"
  // and not for "empty".
  if (S_ISREG(st.st_mode) && st.st_size > 0) knownSize_ = static_cast<std::size_t>(st.st_size);
  fd_ = fd;
  return ReadResult::Ok;
}

std::ptrdiff_t FileReader::Read(char* buf, std::size_t size, std::string& error) {
  for (;;) {
    const ssize_t n = ::read(fd_, buf, size);
    if (n >= 0) return n;
    // A signal that arrives before any byte was read is no failure, so the read is simply
    // repeated.
    if (errno == EINTR) continue;
    error = path_ + ": " + SystemErrorText(errno);
    return -1;
  }
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                         std::size_t maxBytes) {
  bytes.clear();
  FileReader file;
  if (const ReadResult r = file.Open(path, error); r != ReadResult::Ok) return r;
  // A regular file is read in one call of its known size; others (pipes, /proc)
  // in chunks until their end.
  const bool sized = file.KnownSize() > 0;
  // With maxBytes 1000, a file of 300 bytes gives 300 and a pipe 1000. A regular file that grows
  // after Open is read only up to the size it had then.
  const std::size_t limit = sized ? std::min(maxBytes, file.KnownSize()) : maxBytes;
  std::size_t got = 0;
  while (got < limit) {
    // The buffer grows only when full, so a short read goes on in the space left. For a pipe and a
    // limit of 100000 it becomes 65536, then 100000 bytes.
    if (got == bytes.size()) bytes.resize(sized ? limit : std::min(limit, got + 65536));
    const std::ptrdiff_t n = file.Read(bytes.data() + got, bytes.size() - got, error);
    if (n < 0) {
      bytes.clear();
      return ReadResult::Failed;
    }
    // The end can come before `limit`, as when the file has shrunk since Open; the resize after
    // the loop drops the unused tail.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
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
    // readdir gives null both at the end and on an error, and only errno tells them apart. It is
    // cleared for each entry because fstatat below may have set it.
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (e == nullptr) break;
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    bool regular = e->d_type == DT_REG;
    // Some file systems do not report a type, and a link must be judged by its target: flags of 0
    // make fstatat follow it. A dangling link stays listed, as not regular.
    if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st {};
      regular = ::fstatat(dfd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
    }
    entries.push_back({name, regular});
  }
  // Taken before closedir, which may change errno. After a failure `entries` keeps what was read
  // so far.
  const int err = errno;
  ::closedir(dir);
  if (err != 0) {
    error = folder + ": " + SystemErrorText(err);
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& path, std::string& error) {
  // EEXIST also comes when a plain file has the name, so only a folder, or a link to one, counts
  // as made.
  if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && FolderExists(path))) return true;
  error = path + ": " + SystemErrorText(errno);
  return false;
}

bool RemovePath(const std::string& path, std::string& error) {
  if (::remove(path.c_str()) == 0 || errno == ENOENT) return true;
  error = path + ": " + SystemErrorText(errno);
  return false;
}

bool RenamePath(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = from + ": " + SystemErrorText(errno);
  return false;
}

bool WriteFileFrom(const std::string& path, std::uint64_t offset, std::string_view bytes,
                   std::string& error) {
  auto fail = [&](int err) {
    error = path + ": " + SystemErrorText(err);
    return false;
  };
  bool created = false;
  // Without waiting: a pipe or device in the file's place must not hold the
  // writer; it is refused below.
  int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) {
    // O_EXCL fails if the name has appeared since the first open, so `created` is true only for a
    // file made by this call.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    created = fd >= 0;
  }
  // A pipe with no reader gives ENXIO here; it is reported like the other kinds of file that are
  // refused.
  if (fd < 0) return fail(errno == ENXIO ? EINVAL : errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return fail(err);
  }
  auto at = static_cast<off_t>(offset);
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return fail(err);
    }
    // pwrite may take only part of the bytes; the rest and its position move on together.
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  // `at` is now the offset plus the full length: 20 bytes written at 100 leave a file of 120. With
  // no bytes given, the file ends at `offset`.
  if (::ftruncate(fd, at) != 0 || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(err);
  }
  if (::close(fd) != 0) return fail(errno);
  if (created) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept, so "/a.csv" gives "/" and not an empty name; a path without a slash means
    // the current folder.
    const int err = SyncFolderErrno(slash == std::string::npos ? "." : path.substr(0, slash + 1));
    if (err != 0) return fail(err);
  }
  return true;
}

int SyncFolderErrno(const std::string& folder) {
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  const int synced = ::fsync(dir);
  const int err = errno;
  ::close(dir);
  // EINVAL: the file system cannot flush a folder.
  return synced != 0 && err != EINVAL ? err : 0;
}

bool SyncFolder(const std::string& folder, std::string& error) {
  const int err = SyncFolderErrno(folder);
  if (err == 0) return true;
  error = folder + ": " + SystemErrorText(err);
  return false;
}

}  // namespace ordax
