#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace ordax {

class ReplaySession;

// What a data folder holds, by file name: size and time of the last write.
struct FolderFile {
  std::uintmax_t Size = 0;
  std::filesystem::file_time_type Written;
  bool operator==(const FolderFile&) const = default;
};
using FolderListing = std::map<std::string, FolderFile>;

// The plain files of `folder`; an empty listing for no folder or one that
// cannot be read.
FolderListing ListDataFolder(const std::string& folder);

// The end of a run as a person reads it: the stage results table, the last
// stage (start, finish, time, distance against the road book, average and top
// speed, or how far a running one has got), the liaison (start, target, due
// time, distance), the recce, map and total trips, the marks and log entries,
// and, with a data folder, the files the run wrote there (new or changed since
// `before`) with their sizes.
void PrintSummary(std::ostream& out, ReplaySession& session, const std::string& dataFolder,
                  const FolderListing& before);

}  // namespace ordax
