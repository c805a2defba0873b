#pragma once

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
};

// The lines the file holds; more are left alone.
constexpr std::size_t kSettingsLines = 11;

// The check of one settings line's bytes, before its value is taken: a line
// that holds a NUL or another control byte reads as a missing line.
bool SettingsLineUsable(std::string_view line);

// Reads "ORDAXcarPrm.txt" from folders.ProgramFolder. A missing file or one of
// fewer than 6 lines keeps every default; lines 7 to 11 are taken only when
// present. A line 8 naming a folder that does not exist keeps DataFolder and
// becomes MissingDataFolder. A line that SettingsLineUsable refuses keeps its
// default, and its number (from 1) goes into `refused`.
// Returns false with the error text only when the file exists but cannot be read.
// Takes FixLock for the rally-state fields.
bool LoadSettingsFile(Folders& folders, Settings& settings, RallyState& s, std::string& error,
                      std::vector<int>* refused = nullptr);

// What the window says, once, of refused lines.
std::string RefusedSettingsText(const std::vector<int>& refused);

// Writes the eleven lines, replacing the file; line 8 is MissingDataFolder
// while there is one. Takes FixLock to read the state.
bool SaveSettingsFile(const Folders& folders, const Settings& settings, RallyState& s,
                      std::string& error);

// The text of LabelMapK and LabelMapK2.
std::string MapKCaption(Extended mapK);

}  // namespace ordax
