/*
 * Walks the argument list once from left to right. Each word goes first to QtOptionWords, whose
 * count says how many words to step over for Qt; the rest are matched against the program's own
 * options and written into CarOptions. Because Qt's names are tried first, an option added here
 * under one of them would never be reached.
 */
#include "app/car_options.h"

#include <array>
#include <optional>
#include <string_view>

#include "display/pages.h"
#include "engine/time_zone_bias.h"
#include "platform/outside_text.h"
#include "platform/tcp_stream.h"

namespace ordax {

namespace {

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

// Needs k below args.size(), as args[k] is read unchecked. "-style" followed by "fusion" gives 2,
// "-style=fusion" gives 1, and a lone "-" or a plain word gives 0.
std::size_t QtOptionWords(const std::vector<std::string>& args, std::size_t k) {
  std::string_view a = args[k];
  if (a.size() < 2 || a[0] != '-') return 0;
  a.remove_prefix(a[1] == '-' ? 2 : 1);
  // -qmljsdebugger=port:1234 and -style=fusion carry their value along.
  const std::size_t equals = a.find('=');
  // Without an equals sign the position is npos, and the name is then the whole word.
  const std::string_view name = a.substr(0, equals);
  for (std::string_view o : kQtValueOptions) {
    if (name != o) continue;
    if (equals != std::string_view::npos) return 1;
    // An option that ends the list counts as one word, so the caller never steps past the end for
    // a missing value.
    return k + 1 < args.size() ? 2 : 1;
  }
  // Counts only with its value attached; the bare word falls through to 0 and is refused as
  // unknown.
  if (name == "qmljsdebugger" && equals != std::string_view::npos) return 1;
  for (std::string_view o : kQtFlagOptions) {
    // Compared with the whole word, not the name before the equals sign: "-sync" matches,
    // "-sync=1" does not.
    if (a == o) return 1;
  }
  return 0;
}

const char* CarUsage() {
  return "usage: ordax-car [--port DEVICE]... [--gpsd [HOST[:PORT]]] [--open] [--fullscreen]\n"
         "                 [--page PAGE] [--feed-name /NAME] [--utc-offset +HH:MM]\n"
         "The tripmaster. It looks for the receiver on /dev/ttyACM* and /dev/ttyUSB*\n"
         "and on every DEVICE given; --open connects it as soon as the window shows.\n"
         "--gpsd reads the receiver through gpsd at HOST:PORT (localhost:2947) instead\n"
         "of the USB ports.\n"
         "--fullscreen fills the screen; --page starts on Stg, Recc, GPS, Log, Data, Reg or Big.\n"
         "--report-first-frame prints \"first-frame\" once the window is painted.\n"
         "--feed-name /NAME publishes the track feed under NAME instead of\n"
         "/QZRLYCARSHRMEM (ordax-feedview --name NAME reads it).\n"
         "--utc-offset +HH:MM or -HH:MM keeps every clock on that offset from UTC all\n"
         "year, over the time zone's own (summer time included) and the\n"
         "ORDAX_UTC_OFFSET setting: an event abroad, a rally clock on another zone.\n";
}

// Options are stored as they are met, so a false return leaves the earlier ones set. A repeated
// option replaces its former value, except --port, which adds to the list.
bool ParseCarArgs(const std::vector<std::string>& args, CarOptions& o, std::string& error) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (const std::size_t qt = QtOptionWords(args, k); qt > 0) {
      // One less than the count, since the loop's own step adds the last: for two words k moves by
      // 1 here.
      k += qt - 1;
      continue;
    }
    const std::string& a = args[k];
    auto value = [&](std::string& out) {
      if (k + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Moves the loop's own k, so the value is not read again as an option; `a` still refers to
      // the option's word.
      out = args[++k];
      return true;
    };
    std::string v;
    auto port = [&](const std::string& device) {
      if (!UsablePathText(device)) {
        error = "--port wants a device path";
        return false;
      }
      o.Ports.push_back(device);
      return true;
    };
    if (a == "--port") {
      if (!value(v) || !port(v)) return false;
    } else if (a.rfind("--port=", 0) == 0) {
      if (!port(a.substr(7))) return false;
    } else if (a == "--gpsd" || a.rfind("--gpsd=", 0) == 0) {
      // The address is optional: a next argument that is an option is not one.
      std::string address = "localhost";
      // "--gpsd" has 6 characters, so a longer word here holds the equals sign and its address
      // starts at 7.
      if (a.size() > 6) {
        address = a.substr(7);
      } else if (k + 1 < args.size() && args[k + 1].rfind("--", 0) != 0) {
        address = args[++k];
      }
      NetAddress parsed;
      if (!ParseNetAddress(address, 2947, parsed)) {
        error = "--gpsd wants HOST[:PORT]";
        return false;
      }
      // Keeps the parsed address written out again, not the words as typed.
      o.Gpsd = NetAddressText(parsed);
    } else if (a == "--open") {
      o.Open = true;
    } else if (a == "--fullscreen") {
      o.Fullscreen = true;
    } else if (a == "--page") {
      if (!value(v)) return false;
      // The tab captions, as the page control shows them.
      const std::optional<int> page = PageIndexOfCaption(v);
      if (page) o.StartPage = *page;
      if (!page) {
        error = "--page wants Stg, Recc, GPS, Log, Data, Reg or Big";
        return false;
      }
    } else if (a == "--feed-name") {
      if (!value(v)) return false;
      // One POSIX shared-memory name: a slash, then no other.
      if (v.size() < 2 || v[0] != '/' || v.find('/', 1) != std::string::npos ||
          !UsablePathText(v)) {
        error = "--feed-name wants /NAME";
        return false;
      }
      o.FeedName = v;
    } else if (a == "--utc-offset" || a.rfind("--utc-offset=", 0) == 0) {
      if (a == "--utc-offset") {
        if (!value(v)) return false;
      } else {
        // "--utc-offset=" is 13 characters long, so "--utc-offset=+09:00" leaves "+09:00".
        v = a.substr(13);
      }
      const std::optional<Integer> bias = ParseUtcOffset(v);
      if (!bias) {
        error = "--utc-offset wants +HH:MM or -HH:MM, at most 14:00";
        return false;
      }
      // Held as an optional because a bias of 0 is a real choice, distinct from no option given.
      o.UtcOffsetBias = *bias;
    } else if (a == "--report-first-frame") {
      o.ReportFirstFrame = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later in the list still returns false.
      o.Help = true;
    } else {
      // Plain words end here too, as the program takes no positional arguments.
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace ordax
