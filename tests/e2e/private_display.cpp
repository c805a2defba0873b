/*
 * Gives tests an X server of their own and, on request, a window manager inside it.
 * StartTestDisplay brings up Xvfb first, since openbox needs the display name that Xvfb reports,
 * and returns null if either fails. Both constructors wait until their child answers, ends or runs
 * out of time, and leave the reason for a failure in problem_. The destructors terminate the child
 * and wait for it, so no zombie stays behind.
 */
#include "private_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/child_process.h"
#include "support/time_out.h"

namespace ordax::test {

// Returns the first executable match along PATH, or an empty string. For "/usr/bin:/bin" the first
// colon is at 8, so the next search starts at 9. Empty entries are skipped, not taken as the
// current folder.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

PrivateDisplay::PrivateDisplay(const std::string& size) {
  const std::string xvfb = FindProgram("Xvfb");
  if (xvfb.empty()) {
    problem_ = "Xvfb is not installed (scripts/setup installs it)";
    return;
  }
  // Xvfb picks a free display itself and names it on the pipe once it listens:
  // test programs that start at the same moment never share one.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) {
    problem_ = "no pipe for Xvfb";
    return;
  }
  // A copy of the write end without close-on-exec, for Xvfb to report on.
  const int report = fcntl(ready[1], F_DUPFD, 0);
  // Both write ends must be closed in this process, this one and later the copy, or the read below
  // would not see end of file when Xvfb dies.
  close(ready[1]);
  if (report < 0) {
    close(ready[0]);
    problem_ = "no pipe for Xvfb";
    return;
  }
  pid_ = SpawnChild({xvfb, "-displayfd", std::to_string(report), "-screen", "0", size + "x24",
                     "-nolisten", "tcp"});
  close(report);
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + test::kTimeOut;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p = {ready[0], POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop check the deadline even if Xvfb stays silent.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(ready[0], &c, 1) != 1) break;  // Xvfb ended
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  // Only a plain number counts, so "7" becomes ":7". The check also turns away an empty reply
  // after an early end or a timeout.
  if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
    name_ = ":" + number;
    return;
  }
  problem_ = "Xvfb did not start";
}

bool WindowManagerRuns(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  bool runs = false;
  if (!xcb_connection_has_error(c)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    // The 1 asks for the atom only if it already exists; on a server where no client has created
    // it the reply is XCB_ATOM_NONE, and no window manager is assumed.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
      xcb_get_property_reply_t* p = xcb_get_property_reply(
          c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
      // A window id is one 32-bit value, hence exactly 4 bytes. A missing property has type none
      // and fails the type test.
      runs = p && p->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(p) == 4;
      std::free(p);
    }
    std::free(atom);
  }
  // Needed after a failed connect too, as xcb_connect returns an object to be freed even then.
  xcb_disconnect(c);
  return runs;
}

PrivateWindowManager::PrivateWindowManager(const std::string& display) {
  const std::string openbox = FindProgram("openbox");
  if (openbox.empty()) {
    problem_ = "openbox is not installed (scripts/setup installs it)";
    return;
  }
  ChildSetup setup;
  setup.Environment = {{"DISPLAY", display}};
  pid_ = SpawnChild({openbox, "--sm-disable"}, setup);
  const auto deadline = std::chrono::steady_clock::now() + test::kTimeOut;
  while (std::chrono::steady_clock::now() < deadline) {
    if (WindowManagerRuns(display)) return;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already reaped openbox here, so the destructor must not signal or wait for
      // this pid again.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  problem_ = "openbox did not start";
}

PrivateWindowManager::~PrivateWindowManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::unique_ptr<PrivateDisplay> StartTestDisplay(const std::string& size,
                                                 std::unique_ptr<PrivateWindowManager>& wm) {
  auto display = std::make_unique<PrivateDisplay>(size);
  if (!display->Started()) {
    std::fprintf(stderr, "no private X server: %s\n", display->Problem().c_str());
    return nullptr;
  }
  const char* wanted = std::getenv("ORDAX_TEST_WM");
  // An empty ORDAX_TEST_WM counts as unset: the display comes back without a window manager and wm
  // is left as it was.
  if (wanted && *wanted) {
    if (std::strcmp(wanted, "openbox") != 0) {
      std::fprintf(stderr, "ORDAX_TEST_WM=%s: only openbox is known\n", wanted);
      return nullptr;
    }
    wm = std::make_unique<PrivateWindowManager>(display->Name());
    if (!wm->Started()) {
      std::fprintf(stderr, "no window manager, the tests under one are skipped: %s\n",
                   wm->Problem().c_str());
      // Ends the window manager while its X server is still up; display goes only when the
      // function returns.
      wm.reset();
      return nullptr;
    }
  }
  return display;
}

PrivateDisplay::~PrivateDisplay() {
  // An Xvfb that started but did not report in time still has its pid here and is stopped as well.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

}  // namespace ordax::test
