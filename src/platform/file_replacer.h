#pragma once

#include <string>
#include <string_view>

namespace ordax {

// Replaces a file whole or not at all: the bytes go to a temporary file in the
// same folder, which is flushed to the disk and then renamed over the target, so
// a power cut leaves either the old file or the new one, never a torn one.
// Errors read "path: reason" with the system's text for the reason.
class FileReplacer {
 public:
  explicit FileReplacer(std::string path);
  ~FileReplacer();  // drops the temporary file unless Commit succeeded
  FileReplacer(const FileReplacer&) = delete;
  FileReplacer& operator=(const FileReplacer&) = delete;

  bool Open(std::string& error);
  bool Write(std::string_view bytes, std::string& error);
  // Flushes the temporary file to the disk; the target is still the old file.
  bool Flush(std::string& error);
  // Flushes, closes and renames over the target, then flushes the folder entry.
  // A failure of that last step is reported too: the new bytes are in place but
  // may not survive a power cut.
  bool Commit(std::string& error);

 private:
  void Discard();

  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  bool committed_ = false;
};

// Open, one write of all the bytes, commit.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

// Removes from `folder` the temporary files of FileReplacer whose process has
// ended: what a kill or power cut between write and rename leaves behind. Those
// of a running process are kept, as it may still be writing one. A folder that
// cannot be listed holds nothing to remove; a leftover that cannot be removed
// gives false and "path: reason", and the others are still removed.
bool RemoveLeftoverTemporaries(const std::string& folder, std::string& error);

}  // namespace ordax
