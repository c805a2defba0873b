#include "files/settings_file.h"

#include <mutex>
#include <vector>

#include "engine/text.h"
#include "files/text_file.h"
#include "platform/outside_text.h"

namespace ordax {

bool SettingsLineUsable(std::string_view line) {
  return !HoldsControlByte(line);
}

bool LoadSettingsFile(Folders& folders, Settings& settings, RallyState& s, std::string& error,
                      std::vector<int>* refused) {
  std::vector<std::string> lines;
  const ReadResult r =
      ReadTextLines(folders.ProgramFolder + std::string(kSettingsFileName), lines, error);
  if (r == ReadResult::Missing) return true;
  if (r == ReadResult::Failed) return false;
  if (lines.size() < 6) return true;

  // Line k (from 1), unless it is missing or refused.
  std::vector<bool> usable(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    usable[k] = SettingsLineUsable(lines[k]);
    if (!usable[k] && refused != nullptr && k < kSettingsLines)
      refused->push_back(static_cast<int>(k + 1));
  }
  auto line = [&](std::size_t k) -> const std::string* {
    return k - 1 < lines.size() && usable[k - 1] ? &lines[k - 1] : nullptr;
  };

  if (const std::string* v = line(1)) settings.EditPort = *v;
  if (const std::string* v = line(2)) settings.EditBps = *v;
  if (const std::string* v = line(4)) settings.HeadUp = *v == "1";
  if (const std::string* v = line(7); v && *v == "1") settings.CheckBoxMTK = true;
  if (const std::string* v = line(10)) settings.MtkGlonass = *v == "1";
  if (const std::string* v = line(11)) settings.RegBeep = *v != "0";
  if (const std::string* v = line(8); v && !v->empty()) {
    if (FolderExists(*v)) {
      folders.DataFolder = WithTrailingSeparator(*v);
    } else {
      folders.MissingDataFolder = WithTrailingSeparator(*v);
    }
  }
  const FixGuard guard(s);
  if (const std::string* v = line(3)) s.FiaRules = *v == "1";
  if (const std::string* v = line(5)) s.TotalTrip1 = ReadNumber(*v);
  if (const std::string* v = line(6)) s.TotalTrip2 = ReadNumber(*v);
  if (const std::string* v = line(9)) {
    const Extended k = ReadNumber(*v);
    s.MapK = k == 0 ? 1.0L : k;
  }
  return true;
}

std::string RefusedSettingsText(const std::vector<int>& refused) {
  std::string text(kSettingsFileName);
  text += " の ";
  for (std::size_t k = 0; k < refused.size(); ++k) {
    if (k > 0) text += ", ";
    text += std::to_string(refused[k]);
  }
  text += " 行目に使えない文字があるため、既定値を使います。";
  return text;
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
             folders.MissingDataFolder.empty() ? folders.DataFolder : folders.MissingDataFolder,
             Format("%.6f", s.MapK),
             settings.MtkGlonass ? "1" : "0",
             settings.RegBeep ? "1" : "0"};
  }
  return WriteTextLines(folders.ProgramFolder + std::string(kSettingsFileName), lines, error);
}

std::string MapKCaption(Extended mapK) {
  return Format("K=%.6f", mapK);
}

}  // namespace ordax
