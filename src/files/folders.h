#pragma once

#include <string>

namespace ordax {

// The settings file lives in ProgramFolder, every other file in DataFolder.
// Both end with "/"; a file name is the folder followed by the name.
struct Folders {
  std::string ProgramFolder;
  std::string DataFolder;
  // The data folder the settings name when it is missing at start-up (a USB
  // stick not plugged in): the files go to DataFolder meanwhile, and the
  // settings keep this name until the co-driver chooses another folder.
  std::string MissingDataFolder;
};

inline std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

}  // namespace ordax
