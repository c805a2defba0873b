/*
 * Picks the folder for the settings and the one for the day's files. ProgramFolder and
 * DefaultDataFolder look up the executable's folder and the environment and hand them to the
 * variants ending in For, which decide. The data choice builds on the first: it goes to the home
 * folder only when the program folder is not the executable's own.
 */
#include "platform/program_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/outside_text.h"

namespace ordax {

namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

// mkdir -p; existing folders are fine.
void MakeFolders(const std::string& folder) {
  // Starting at 1 skips the leading slash. "/a/b/" makes "/a", then "/a/b", then tries "/a/b/",
  // which exists by then and is passed over.
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos == folder.size() || folder[pos] == '/') {
      const std::string part = folder.substr(0, pos);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return;
    }
  }
}

std::string ExecutableFolder() {
  std::vector<char> buf(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return {};
  // readlink writes no closing NUL, so the length has to come from `n`.
  const std::string exe(buf.data(), static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace

std::string ProgramFolderFor(const std::string& exeFolder, const char* xdgConfigHome,
                             const char* home) {
  // Making a file in a folder takes both write and search permission.
  if (!exeFolder.empty() && ::access(exeFolder.c_str(), W_OK | X_OK) == 0) {
    return WithSlash(exeFolder);
  }
  std::string base;
  if (xdgConfigHome != nullptr && *xdgConfigHome == '/' && UsablePathText(xdgConfigHome)) {
    base = xdgConfigHome;
  } else if (home != nullptr && UsablePathText(home)) {
    base = WithSlash(home) + ".config";
  } else {
    base = "/tmp";
  }
  const std::string folder = WithSlash(base) + "ordax/";
  MakeFolders(folder);
  return folder;
}

std::string ProgramFolder() {
  return ProgramFolderFor(ExecutableFolder(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string DefaultDataFolderFor(const std::string& exeFolder, const std::string& programFolder,
                                 const char* home, std::string& problem) {
  const std::string program = WithSlash(programFolder);
  // Both sides get their slash first, so "/opt/x" and "/opt/x/" count as the same folder.
  // `problem` is left as it was here, as it is when the home folder works out.
  if (!exeFolder.empty() && program == WithSlash(exeFolder)) return program;
  if (home == nullptr || *home != '/') {
    problem = "no home folder (HOME), so the day's files go to " + program;
    return program;
  }
  for (const char* c = home; *c != '\0'; ++c) {
    if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) {
      problem = "HOME holds control characters, so the day's files go to " + program;
      return program;
    }
  }
  const std::string folder = WithSlash(home) + "ORDAX/";
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    // Saved at once, because building the text below may change errno.
    const int err = errno;
    problem = folder + " cannot be made (" + std::strerror(err) + "), so the day's files go to " +
              program;
    return program;
  }
  struct stat st {};
  // mkdir gives EEXIST for a plain file of that name too, so the kind is checked here. stat
  // follows links, so a link to a folder is accepted.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    problem = folder + " is not a folder, so the day's files go to " + program;
    return program;
  }
  return folder;
}

std::string DefaultDataFolder(const std::string& programFolder, std::string& problem) {
  return DefaultDataFolderFor(ExecutableFolder(), programFolder, std::getenv("HOME"), problem);
}

}  // namespace ordax
