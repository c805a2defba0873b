#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ordax {

enum class ReadResult { Ok, Missing, Failed };

// The system's text for an errno value (what strerror gives), safe on any thread.
std::string SystemErrorText(int err);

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

}  // namespace ordax
