#include "app/car_options.h"

#include <array>
#include <string_view>

namespace ordax {

namespace {

constexpr std::array<const char*, 5> kPageNames = {"Stg", "Recc", "GPS", "Log", "Data"};

// What QApplication takes from a command line on the xcb platform, with one
// dash or two: the options that come with a value, and those that stand alone.
constexpr std::array<std::string_view, 20> kQtValueOptions = {"platform",
                                                              "platformpluginpath",
                                                              "platformtheme",
                                                              "plugin",
                                                              "qwindowgeometry",
                                                              "qwindowicon",
                                                              "qwindowtitle",
                                                              "session",
                                                              "style",
                                                              "stylesheet",
                                                              "display",
                                                              "geometry",
                                                              "title",
                                                              "icon",
                                                              "name",
                                                              "visual",
                                                              "ncols",
                                                              "cmap",
                                                              "im",
                                                              "inputstyle"};
constexpr std::array<std::string_view, 6> kQtFlagOptions = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

}  // namespace

std::size_t QtOptionWords(const std::vector<std::string>& args, std::size_t k) {
  std::string_view a = args[k];
  if (a.size() < 2 || a[0] != '-') return 0;
  a.remove_prefix(a[1] == '-' ? 2 : 1);
  // -qmljsdebugger=port:1234 and -style=fusion carry their value along.
  const std::size_t equals = a.find('=');
  const std::string_view name = a.substr(0, equals);
  for (std::string_view o : kQtValueOptions) {
    if (name != o) continue;
    if (equals != std::string_view::npos) return 1;
    return k + 1 < args.size() ? 2 : 1;
  }
  if (name == "qmljsdebugger" && equals != std::string_view::npos) return 1;
  for (std::string_view o : kQtFlagOptions) {
    if (a == o) return 1;
  }
  return 0;
}

const char* CarUsage() {
  return "usage: ordax-car [--port DEVICE]... [--open] [--fullscreen] [--page PAGE]\n"
         "                 [--feed-name /NAME]\n"
         "The tripmaster. It looks for the receiver on /dev/ttyACM* and /dev/ttyUSB*\n"
         "and on every DEVICE given; --open connects it as soon as the window shows.\n"
         "--fullscreen fills the screen; --page starts on Stg, Recc, GPS, Log or Data.\n"
         "--report-first-frame prints \"first-frame\" once the window is painted.\n"
         "--feed-name /NAME publishes the track feed under NAME instead of\n"
         "/QZRLYCARSHRMEM (ordax-feedview --name NAME reads it).\n";
}

bool ParseCarArgs(const std::vector<std::string>& args, CarOptions& o, std::string& error) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (const std::size_t qt = QtOptionWords(args, k); qt > 0) {
      k += qt - 1;
      continue;
    }
    const std::string& a = args[k];
    auto value = [&](std::string& out) {
      if (k + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++k];
      return true;
    };
    std::string v;
    if (a == "--port") {
      if (!value(v)) return false;
      o.Ports.push_back(v);
    } else if (a.rfind("--port=", 0) == 0) {
      o.Ports.push_back(a.substr(7));
    } else if (a == "--open") {
      o.Open = true;
    } else if (a == "--fullscreen") {
      o.Fullscreen = true;
    } else if (a == "--page") {
      if (!value(v)) return false;
      bool found = false;
      for (std::size_t p = 0; p < kPageNames.size(); ++p) {
        if (v == kPageNames[p]) {
          o.StartPage = static_cast<int>(p);
          found = true;
        }
      }
      if (!found) {
        error = "--page wants Stg, Recc, GPS, Log or Data";
        return false;
      }
    } else if (a == "--feed-name") {
      if (!value(v)) return false;
      // One POSIX shared-memory name: a slash, then no other.
      if (v.size() < 2 || v[0] != '/' || v.find('/', 1) != std::string::npos) {
        error = "--feed-name wants /NAME";
        return false;
      }
      o.FeedName = v;
    } else if (a == "--report-first-frame") {
      o.ReportFirstFrame = true;
    } else if (a == "--help" || a == "-h") {
      o.Help = true;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace ordax
