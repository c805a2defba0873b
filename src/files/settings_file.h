#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rally_state.h"
#include "files/folders.h"

namespace ordax {

constexpr std::string_view kSettingsFileName = "ORDAXcarPrm.txt";

// What the settings file keeps of the window, beside the rally-state fields
// FiaRules, TotalTrip1, TotalTrip2 and MapK and the data folder.
struct Settings {
  std::string EditPort = "1";
  std::string EditBps = "115200";
  bool HeadUp = true;  // PanelHeadUp lowered: heading-up map; raised: north-up
  bool CheckBoxMTK = true;
  // Line 10: an MTK receiver is set to GPS+GLONASS before its setup.
  bool MtkGlonass = false;
  bool RegBeep = true;  // line 11: the regularity zone's beeps, "0" off
  bool Night = false;   // line 12: the window in night colours, "1" on
};

// What the lines of the settings file are written from and read into.
struct SettingsSource {
  const Settings& Window;
  const Folders& Files;
  const RallyData& State;
};
struct SettingsTarget {
  Settings& Window;
  Folders& Files;
  RallyData& State;
};

// One line of the settings file.
struct SettingsLine {
  std::string_view Name;  // the control or rally-state field the line keeps
  bool InState;           // a rally-state field: read and written under FixLock
  // The line as the program writes it.
  std::string (*Text)(const SettingsSource& from);
  // Takes the line as read from the file; false, changing nothing, for a
  // text the line cannot take (such as a data folder that does not exist).
  bool (*Take)(std::string_view text, SettingsTarget& to);
};

// The lines in file order, one a line. A file of fewer than
// kRequiredSettingsLines lines is ignored whole; each line after those came
// with a later version and is taken only when the file reaches it. A new line
// goes at the end; more lines than the table has are left alone.
std::span<const SettingsLine> SettingsLines();
inline constexpr std::size_t kRequiredSettingsLines = 6;
inline constexpr std::size_t kSettingsLines = 12;
// The place of the line called `name`; nothing for a name the file has not.
std::optional<std::size_t> SettingsLineIndex(std::string_view name);

// The check of one settings line's bytes, before its value is taken: a line
// that holds a NUL or another control byte reads as a missing line.
bool SettingsLineUsable(std::string_view line);

// Reads "ORDAXcarPrm.txt" from folders.ProgramFolder. A missing file or one of
// too few lines keeps every default. A line 8 naming a folder that does not
// exist keeps DataFolder and becomes MissingDataFolder. A line that
// SettingsLineUsable refuses keeps its default, and its number (from 1) goes
// into `refused`. Returns false with the error text only when the file exists
// but cannot be read. Takes FixLock for the rally-state fields.
bool LoadSettingsFile(Folders& folders, Settings& settings, RallyState& s, std::string& error,
                      std::vector<int>* refused = nullptr);

// What the window says, once, of refused lines.
std::string RefusedSettingsText(const std::vector<int>& refused);

// Every line's text in file order. The caller holds FixLock.
std::vector<std::string> SettingsFileLines(const FixGuard& g, const Settings& settings,
                                           const Folders& folders);

// Writes every line, replacing the file; line 8 is MissingDataFolder while
// there is one. Takes FixLock to read the state.
bool SaveSettingsFile(const Folders& folders, const Settings& settings, RallyState& s,
                      std::string& error);

}  // namespace ordax
