#pragma once

// The settings file by the names of its lines: a test names the lines it sets
// and the rest are what the program writes for fresh settings, so that no test
// spells out the file's layout (the settings file's own tests pin it).

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/settings_file.h"
#include "files/text_file.h"

namespace ordax::test {

using SettingsChanges = std::initializer_list<std::pair<std::string_view, std::string>>;

// The lines for fresh settings and state with `dataFolder`, the named lines
// set to the texts given.
inline std::vector<std::string> SettingsLinesWith(const std::string& dataFolder,
                                                  SettingsChanges changes = {}) {
  Settings settings;
  Folders folders;
  folders.DataFolder = dataFolder;
  RallyState state;
  std::vector<std::string> lines;
  {
    const FixGuard guard(state);
    lines = SettingsFileLines(guard, settings, folders);
  }
  for (const auto& [name, text] : changes) {
    if (const auto i = SettingsLineIndex(name)) {
      lines[*i] = text;
    } else {
      ADD_FAILURE() << "no settings line " << name;
    }
  }
  return lines;
}

// The same lines as the file's bytes, CR LF after each, for a text that the
// file's writer would refuse.
inline std::string SettingsFileBytes(const std::string& dataFolder, SettingsChanges changes = {}) {
  std::string bytes;
  for (const std::string& line : SettingsLinesWith(dataFolder, changes)) bytes += line + "\r\n";
  return bytes;
}

// Writes them as the settings file of `programFolder`.
inline void WriteSettingsFile(const std::string& programFolder, const std::string& dataFolder,
                              SettingsChanges changes = {}) {
  std::string error;
  EXPECT_TRUE(WriteTextLines(programFolder + std::string(kSettingsFileName),
                             SettingsLinesWith(dataFolder, changes), error))
      << error;
}

// The text of the line called `name` among `lines` of a settings file.
inline std::string SettingsLineText(const std::vector<std::string>& lines, std::string_view name) {
  const auto i = SettingsLineIndex(name);
  if (!i || *i >= lines.size()) {
    ADD_FAILURE() << "no settings line " << name << " among " << lines.size();
    return {};
  }
  return lines[*i];
}

}  // namespace ordax::test
