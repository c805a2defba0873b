#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ordax {

// The command line of ordax-car. Qt's own options (-platform NAME, -style NAME,
// -display NAME, ...) are left to Qt and pass here unread.
struct CarOptions {
  std::vector<std::string> Ports;  // --port DEVICE, repeatable
  // --gpsd [HOST[:PORT]]: the receiver is read through that gpsd (localhost:2947
  // when no address follows) and not looked for on the USB ports.
  std::string Gpsd;
  bool Open = false;              // --open: press "open" once the window shows
  bool Fullscreen = false;        // --fullscreen
  int StartPage = 2;              // --page Stg|Recc|GPS|Log|Data|Reg|Big; the GPS page by default
  bool ReportFirstFrame = false;  // --report-first-frame: "first-frame" on stdout
  // --feed-name /NAME: the track feed's block, for a second system on one
  // machine (tests run beside a car's own copy); the companion takes --name.
  std::string FeedName;
  // --utc-offset +HH:MM: the bias (UTC = local + bias, minutes) that the clocks
  // keep all year, over the time zone and the ORDAX_UTC_OFFSET setting.
  std::optional<int> UtcOffsetBias;
  bool Help = false;
};

// `args` without the program name. False with `error` set for an unknown
// option or a missing value.
bool ParseCarArgs(const std::vector<std::string>& args, CarOptions& options, std::string& error);

// How many words from args[k] on are one of Qt's own options with its value:
// 0 when args[k] is none.
std::size_t QtOptionWords(const std::vector<std::string>& args, std::size_t k);

const char* CarUsage();

}  // namespace ordax
