/*
 * Loads and saves the settings as a text file in which a setting is known only by its line number,
 * without a name in the file. The table kLines drives both directions: Text formats a value for
 * saving, and Take parses a line and stores the value. InState marks the values that live in the
 * rally state and therefore need FixLock, which is why loading goes through the table twice.
 */
#include "files/settings_file.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "engine/text.h"
#include "files/text_file.h"
#include "platform/outside_text.h"

namespace ordax {

namespace {

std::string Flag(bool on) {
  return on ? "1" : "0";
}

constexpr std::array kLines = {
    SettingsLine{"EditPort", false, [](const SettingsSource& f) { return f.Window.EditPort; },
                 [](std::string_view t, SettingsTarget& to) {
                   to.Window.EditPort.assign(t);
                   return true;
                 }},
    SettingsLine{"EditBps", false, [](const SettingsSource& f) { return f.Window.EditBps; },
                 [](std::string_view t, SettingsTarget& to) {
                   to.Window.EditBps.assign(t);
                   return true;
                 }},
    SettingsLine{"FiaRules", true, [](const SettingsSource& f) { return Flag(f.State.FiaRules); },
                 [](std::string_view t, SettingsTarget& to) {
                   // Only the exact text "1" counts as on; "true" or a "1" followed by a space
                   // reads as off.
                   to.State.FiaRules = t == "1";
                   return true;
                 }},
    SettingsLine{"HeadUp", false, [](const SettingsSource& f) { return Flag(f.Window.HeadUp); },
                 [](std::string_view t, SettingsTarget& to) {
                   to.Window.HeadUp = t == "1";
                   return true;
                 }},
    SettingsLine{"TotalTrip1", true,
                 [](const SettingsSource& f) { return Format("%.3f", f.State.TotalTrip1); },
                 [](std::string_view t, SettingsTarget& to) {
                   // Saving keeps three decimals, so a total of 12.3456 comes back as 12.346.
                   to.State.TotalTrip1 = ReadNumber(t);
                   return true;
                 }},
    SettingsLine{"TotalTrip2", true,
                 [](const SettingsSource& f) { return Format("%.3f", f.State.TotalTrip2); },
                 [](std::string_view t, SettingsTarget& to) {
                   to.State.TotalTrip2 = ReadNumber(t);
                   return true;
                 }},
    // The file can check the box but never clear it.
    SettingsLine{"CheckBoxMTK", false,
                 [](const SettingsSource& f) { return Flag(f.Window.CheckBoxMTK); },
                 [](std::string_view t, SettingsTarget& to) {
                   if (t != "1") return false;
                   to.Window.CheckBoxMTK = true;
                   return true;
                 }},
    // A folder that is gone (a USB stick not plugged in) keeps the one there is
    // and is kept as the missing one, written back until another is chosen.
    SettingsLine{"DataFolder", false,
                 [](const SettingsSource& f) {
                   return f.Files.MissingDataFolder.empty() ? f.Files.DataFolder
                                                            : f.Files.MissingDataFolder;
                 },
                 [](std::string_view t, SettingsTarget& to) {
                   if (t.empty()) return false;
                   const std::string folder(t);
                   if (!FolderExists(folder)) {
                     to.Files.MissingDataFolder = WithTrailingSeparator(folder);
                     return false;
                   }
                   // File names are appended directly to the folder, so "/media/usb" is stored as
                   // "/media/usb/".
                   to.Files.DataFolder = WithTrailingSeparator(folder);
                   return true;
                 }},
    // The meters are divided by K: 0 and text that is no number give 1.
    SettingsLine{"MapK", true, [](const SettingsSource& f) { return Format("%.6f", f.State.MapK); },
                 [](std::string_view t, SettingsTarget& to) {
                   const Extended k = ReadNumber(t);
                   to.State.MapK = k == 0 ? 1.0L : k;
                   return true;
                 }},
    SettingsLine{"MtkGlonass", false,
                 [](const SettingsSource& f) { return Flag(f.Window.MtkGlonass); },
                 [](std::string_view t, SettingsTarget& to) {
                   to.Window.MtkGlonass = t == "1";
                   return true;
                 }},
    // Only "0" turns the beeps off.
    SettingsLine{"RegBeep", false, [](const SettingsSource& f) { return Flag(f.Window.RegBeep); },
                 [](std::string_view t, SettingsTarget& to) {
                   to.Window.RegBeep = t != "0";
                   return true;
                 }},
    // Only "1" turns the night colours on: a file without the line reads as day.
    SettingsLine{"Night", false, [](const SettingsSource& f) { return Flag(f.Window.Night); },
                 [](std::string_view t, SettingsTarget& to) {
                   to.Window.Night = t == "1";
                   return true;
                 }},
};
// Adding an entry without raising kSettingsLines stops the build here. The required count may be
// smaller than the table, which lets a file that ends before the newer lines still load.
static_assert(kLines.size() >= kRequiredSettingsLines && kLines.size() == kSettingsLines);

}  // namespace

std::span<const SettingsLine> SettingsLines() {
  return kLines;
}

std::optional<std::size_t> SettingsLineIndex(std::string_view name) {
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    if (kLines[i].Name == name) return i;
  }
  return std::nullopt;
}

// LoadSettingsFile asks this before any Take, so no entry has to deal with control bytes itself.
bool SettingsLineUsable(std::string_view line) {
  return !HoldsControlByte(line);
}

// Returns false only when the file exists but cannot be read. A missing file and one with too few
// lines both return true and leave the caller's values untouched, so the defaults must be in place
// before the call.
bool LoadSettingsFile(Folders& folders, Settings& settings, RallyState& s, std::string& error,
                      std::vector<int>* refused) {
  std::vector<std::string> lines;
  const ReadResult r =
      ReadTextLines(folders.ProgramFolder + std::string(kSettingsFileName), lines, error);
  if (r == ReadResult::Missing) return true;
  if (r == ReadResult::Failed) return false;
  if (lines.size() < kRequiredSettingsLines) return true;

  // Lines beyond the table are ignored, and settings beyond the end of the file keep the values
  // they had.
  const std::size_t n = std::min(lines.size(), kLines.size());
  std::vector<bool> usable(n);
  for (std::size_t i = 0; i < n; ++i) {
    usable[i] = SettingsLineUsable(lines[i]);
    // Numbered from 1, as a text editor counts lines. The numbers are appended, so a list that is
    // not empty keeps its earlier entries. A refused line does not shift the others, and its
    // setting keeps its value.
    if (!usable[i] && refused != nullptr) refused->push_back(static_cast<int>(i + 1));
  }
  SettingsTarget to{settings, folders, s};
  // The window's lines first, so that looking for the data folder does not
  // hold FixLock.
  for (std::size_t i = 0; i < n; ++i) {
    if (usable[i] && !kLines[i].InState) kLines[i].Take(lines[i], to);
  }
  // Held until the function returns, so the state's settings from the file change together for
  // others that take the lock.
  const FixGuard guard(s);
  for (std::size_t i = 0; i < n; ++i) {
    if (usable[i] && kLines[i].InState) kLines[i].Take(lines[i], to);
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

// Asking for the guard makes the caller hold FixLock, and taking the state from it ensures that
// the state read is the one locked.
std::vector<std::string> SettingsFileLines(const FixGuard& g, const Settings& settings,
                                           const Folders& folders) {
  const SettingsSource from{settings, folders, g.State()};
  std::vector<std::string> lines;
  lines.reserve(kLines.size());
  // Line i + 1 of the file comes from entry i, the same pairing that loading relies on. Every
  // entry gives a line, so a saved file has the full number.
  for (const SettingsLine& line : kLines) lines.push_back(line.Text(from));
  return lines;
}

bool SaveSettingsFile(const Folders& folders, const Settings& settings, RallyState& s,
                      std::string& error) {
  std::vector<std::string> lines;
  {
    // The inner block ends the lock before the write, so a slow disk does not keep others waiting
    // for FixLock.
    const FixGuard guard(s);
    lines = SettingsFileLines(guard, settings, folders);
  }
  return WriteTextLines(folders.ProgramFolder + std::string(kSettingsFileName), lines, error);
}

}  // namespace ordax
