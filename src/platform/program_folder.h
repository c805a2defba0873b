#pragma once

#include <string>

namespace ordax {

// The folder of the settings file, ending with "/": the executable's folder when
// we may write there, else $XDG_CONFIG_HOME/ordax/ (~/.config/ordax/ without
// it), created when missing.
std::string ProgramFolder();

// The same choice for a given executable folder and environment; a null or
// empty xdgConfigHome, or one that UsablePathText refuses, falls back to home +
// "/.config" (and a refused home to /tmp).
std::string ProgramFolderFor(const std::string& exeFolder, const char* xdgConfigHome,
                             const char* home);

// Where the day's files go until the co-driver picks a folder, ending with
// "/". A copy that keeps its settings beside itself (its own folder writable:
// a folder of its own, a USB stick, the demo) keeps its day there too. An
// installed one, whose settings live in the config folder, puts it in
// ~/ORDAX, made at its first start, where a co-driver looks for it. Without a
// usable home (unset, relative, holding control characters) or when ~/ORDAX
// cannot be made, it is the program folder, and `problem` says why.
std::string DefaultDataFolderFor(const std::string& exeFolder, const std::string& programFolder,
                                 const char* home, std::string& problem);
std::string DefaultDataFolder(const std::string& programFolder, std::string& problem);

}  // namespace ordax
