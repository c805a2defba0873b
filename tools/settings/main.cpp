// ordax-settings: shows or changes a settings file as the tripmaster reads and
// writes it, line by line by name.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/settings_file.h"

namespace {

// Usage() spells these two values out in its text, so a change here needs the same change there.
constexpr int kBadInput = 2;
constexpr int kCannotWrite = 1;

// The caller picks the stream: stdout when help was asked for, stderr when the arguments are
// wrong. The names come from SettingsLines(), so the list follows that table without an edit here.
void Usage(std::FILE* to) {
  std::fputs(
      "usage: ordax-settings FOLDER [NAME=TEXT]...\n"
      "Reads the settings file ORDAXcarPrm.txt of the program folder FOLDER as the\n"
      "tripmaster reads it at start-up (a missing file gives the defaults). Without\n"
      "NAME=TEXT it prints every line as NAME=TEXT, as the tripmaster would write it.\n"
      "With them, it takes each TEXT as the tripmaster takes that line from the file\n"
      "and writes the file back whole, as the tripmaster does at exit.\n"
      "Names, in file order:",
      to);
  for (const ordax::SettingsLine& line : ordax::SettingsLines()) {
    std::fprintf(to, " %.*s", static_cast<int>(line.Name.size()), line.Name.data());
  }
  std::fputs(
      "\nExit status: 0; 2 for a usage error, an unknown name, a TEXT with a control\n"
      "character, a TEXT the line does not take (a DataFolder that does not exist,\n"
      "a CheckBoxMTK other than 1) or a file that cannot be read; 1 when the file\n"
      "cannot be written.\n",
      to);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Usage(stdout);
    return 0;
  }
  if (args.empty() || args[0].empty()) {
    Usage(stderr);
    return kBadInput;
  }

  ordax::Folders folders;
  // Both folders start out the same, so DataFolder has a value before the file is loaded.
  folders.ProgramFolder = ordax::WithTrailingSeparator(args[0]);
  folders.DataFolder = folders.ProgramFolder;
  ordax::Settings settings;
  ordax::RallyState state;
  std::string error;
  if (!ordax::LoadSettingsFile(folders, settings, state, error)) {
    std::fprintf(stderr, "ordax-settings: %s\n", error.c_str());
    return kBadInput;
  }

  const auto lines = ordax::SettingsLines();
  ordax::SettingsTarget to{settings, folders, state};
  // Arguments are applied from left to right in memory only. A bad one returns before
  // SaveSettingsFile, so the earlier ones are not written either.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::size_t eq = a.find('=');
    // Without a '=', eq is npos and substr yields the whole argument; the test below then rejects
    // it, before eq + 1 could wrap to 0.
    const std::optional<std::size_t> index =
        ordax::SettingsLineIndex(std::string_view(a).substr(0, eq));
    if (eq == std::string::npos || !index) {
      std::fprintf(stderr, "ordax-settings: not NAME=TEXT of a settings line: %s\n", a.c_str());
      return kBadInput;
    }
    // Only the first '=' splits: NAME=a=b gives the text "a=b", and NAME= gives an empty text.
    const std::string_view text = std::string_view(a).substr(eq + 1);
    if (!ordax::SettingsLineUsable(text)) {
      std::fprintf(stderr, "ordax-settings: a control character in the text of %.*s\n",
                   static_cast<int>(eq), a.data());
      return kBadInput;
    }
    // The guard lasts for one pass of the loop, so none is held when SaveSettingsFile is given the
    // state.
    const ordax::FixGuard guard(state);
    if (!lines[*index].Take(text, to)) {
      std::fprintf(stderr, "ordax-settings: the line does not take this text: %s\n", a.c_str());
      return kBadInput;
    }
  }

  if (args.size() == 1) {
    std::vector<std::string> texts;
    {
      const ordax::FixGuard guard(state);
      // SettingsFileLines takes the guard as an argument, so one must exist first; the inner block
      // ends it before the printing starts.
      texts = ordax::SettingsFileLines(guard, settings, folders);
    }
    // Names and texts are paired by index alone, so SettingsFileLines must keep the order and
    // count of SettingsLines().
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::printf("%.*s=%s\n", static_cast<int>(lines[i].Name.size()), lines[i].Name.data(),
                  texts[i].c_str());
    }
    // Output may still sit in the buffer, so a full disk, say, may show only at this flush.
    return std::fflush(stdout) == 0 ? 0 : kCannotWrite;
  }
  if (!ordax::SaveSettingsFile(folders, settings, state, error)) {
    std::fprintf(stderr, "ordax-settings: %s\n", error.c_str());
    return kCannotWrite;
  }
  return 0;
}
