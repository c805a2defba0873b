#include "files/settings_file.h"

#include <mutex>
#include <vector>

#include "engine/text.h"
#include "files/text_file.h"

namespace ordax {

bool LoadSettingsFile(Folders& folders, Settings& settings, RallyState& s, std::string& error) {
  std::vector<std::string> lines;
  const ReadResult r =
      ReadTextLines(folders.ProgramFolder + std::string(kSettingsFileName), lines, error);
  if (r == ReadResult::Missing) return true;
  if (r == ReadResult::Failed) return false;
  if (lines.size() < 6) return true;

  settings.EditPort = lines[0];
  settings.EditBps = lines[1];
  settings.HeadUp = lines[3] == "1";
  if (lines.size() >= 7 && lines[6] == "1") settings.CheckBoxMTK = true;
  if (lines.size() >= 8 && FolderExists(lines[7])) {
    folders.DataFolder = WithTrailingSeparator(lines[7]);
  }
  const FixGuard guard(s);
  s.FiaRules = lines[2] == "1";
  s.TotalTrip1 = ReadNumber(lines[4]);
  s.TotalTrip2 = ReadNumber(lines[5]);
  if (lines.size() >= 9) {
    const Extended k = ReadNumber(lines[8]);
    s.MapK = k == 0 ? 1.0L : k;
  }
  return true;
}

bool SaveSettingsFile(const Folders& folders, const Settings& settings, RallyState& s,
                      std::string& error) {
  std::vector<std::string> lines;
  {
    const FixGuard guard(s);
    lines = {settings.EditPort,
             settings.EditBps,
             s.FiaRules ? "1" : "0",
             settings.HeadUp ? "1" : "0",
             Format("%.3f", s.TotalTrip1),
             Format("%.3f", s.TotalTrip2),
             settings.CheckBoxMTK ? "1" : "0",
             folders.DataFolder,
             Format("%.6f", s.MapK)};
  }
  return WriteTextLines(folders.ProgramFolder + std::string(kSettingsFileName), lines, error);
}

}  // namespace ordax
