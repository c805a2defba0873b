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

}  // namespace ordax
