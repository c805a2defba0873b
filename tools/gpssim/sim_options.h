#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ordax::gpssim {

struct SimOptions {
  std::string link;    // --link PATH: symlink to the tripmaster's end of the pty
  std::string replay;  // --replay FILE
  bool fast = false;   // --fast: replay without pacing
  bool drive = false;  // --drive
  int startHour = -1;  // --start HH:MM:SS (UTC); now when not given
  int startMin = 0;
  int startSec = 0;
  int year = 0;  // --date YYYY-MM-DD; today (UTC) when not given
  int month = 0;
  int day = 0;
  std::string log;     // --log FILE: commands received and replies sent
  int ackDelayMs = 0;  // --ack-delay MS: answer commands that much later
  uint32_t seed = 1;   // --seed N: noise and drive noise
  // Fault modes
  bool silent = false;
  bool badChecksum = false;
  bool lowercaseHex = false;
  bool nack = false;
  bool noise = false;
  bool lfOnly = false;
  bool longLine = false;
  double hangupAfter = -1;   // seconds after start (and after each replug, see hangupCount)
  int hangupCount = 1;       // --hangup-count N: that many hang-ups in a row
  double replugAfter = 0.5;  // --replug-after S: how long the device stays away
};

// Parses argv; on an error or --help prints to stderr and returns false.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* UsageText();

}  // namespace ordax::gpssim
