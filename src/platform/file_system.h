#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ordax {

enum class ReadResult { Ok, Missing, Failed };

// The system's text for an errno value (what strerror gives), safe on any thread.
std::string SystemErrorText(int err);

// "user NAME (uid N)", or "uid N" for a user without a name, for messages
// that say whose a file is.
std::string UserText(unsigned uid);

// A file read piece by piece, so that input of any length (a pipe, a device)
// takes no more memory than the piece the caller hands in.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // Opens the file; a folder is refused. A file that does not exist is Missing
  // without an error text; any other failure is Failed with "path: reason".
  ReadResult Open(const std::string& path, std::string& error);
  // Reads up to `size` bytes: the number read, 0 at the end, or -1 with
  // "path: reason" in `error`.
  std::ptrdiff_t Read(char* buf, std::size_t size, std::string& error);
  // The size of a regular file when opened, 0 for other kinds.
  std::size_t KnownSize() const { return knownSize_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::size_t knownSize_ = 0;
};

// Reads the whole file, or its first maxBytes. A file that does not exist is
// Missing without an error text; any other failure is Failed with "path: reason".
ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                         std::size_t maxBytes = SIZE_MAX);

bool FolderExists(const std::string& path);

struct FolderEntry {
  std::string Name;
  bool RegularFile = false;  // a plain file, or a link to one
};

// The entries of a folder in the order the system returns them, without "." and "..".
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error);

// The calls below fail with "path: reason" in `error`.

// Creates a folder; one that exists already counts as made.
bool MakeFolder(const std::string& path, std::string& error);
// Removes a file, or an empty folder; one that does not exist counts as removed.
bool RemovePath(const std::string& path, std::string& error);
// Renames a file or folder in one step, replacing a file (or an empty folder) of
// the new name.
bool RenamePath(const std::string& from, const std::string& to, std::string& error);
// Writes `bytes` into the file at `path` from byte `offset` on, cuts the file
// after them and flushes it to the disk; a file that did not exist is created
// (mode 0666 less the umask) and its folder entry flushed as well. A link, or
// anything but a plain file, is refused rather than followed or waited on.
// What lay before `offset` is not touched, so a file that grows by appending
// costs only what it gains.
bool WriteFileFrom(const std::string& path, std::uint64_t offset, std::string_view bytes,
                   std::string& error);
// Flushes the entries of a folder (renames, removals) to the disk. A file system
// that has no way to flush a folder counts as flushed.
bool SyncFolder(const std::string& folder, std::string& error);
// The same, giving 0 or the errno of the failure.
int SyncFolderErrno(const std::string& folder);

}  // namespace ordax
