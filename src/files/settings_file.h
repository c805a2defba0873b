#pragma once

#include <string>
#include <string_view>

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
};

// Reads "ORDAXcarPrm.txt" from folders.ProgramFolder. A missing file or one of
// fewer than 6 lines keeps every default; lines 7, 8 and 9 are taken only when
// present. A line 8 naming a folder that does not exist keeps DataFolder.
// Returns false with the error text only when the file exists but cannot be read.
// Takes FixLock for the rally-state fields.
bool LoadSettingsFile(Folders& folders, Settings& settings, RallyState& s, std::string& error);

// Writes the nine lines, replacing the file. Takes FixLock to read the state.
bool SaveSettingsFile(const Folders& folders, const Settings& settings, RallyState& s,
                      std::string& error);

}  // namespace ordax
