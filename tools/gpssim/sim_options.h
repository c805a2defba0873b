#pragma once

#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ordax::gpssim {

// What kind of receiver it plays (--receiver): the sentences it sends at
// power-up, in its order, and the commands it answers.
//   mtk    PMTK commands, answered with $PMTK001 and $PMTK705
//   ublox  UBX-MON-VER, UBX-CFG-RATE and UBX-CFG-MSG, answered with UBX-ACK;
//          a $GxTXT banner when it is first listened to after power-up
//   sirf   nothing answered; GGA GSA GSV RMC once a second
//   nmea   nothing answered
enum class Personality { Mtk, Ublox, Sirf, Nmea };
// The talker of its RMC and GGA (--talker): GP, GN, or both one after the other.
enum class Talker { Gp, Gn, Both };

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
  Personality receiver = Personality::Mtk;
  Talker talker = Talker::Gp;
  // --baud N: the speed the line pretends to be; 0 takes any. At another speed
  // both ways carry only garbage, as on a real line.
  long baud = 0;
  // --position LAT,LON: where the standing fix is
  double standLat = 35.30125;
  double standLon = 137.10250;
  // --replug-link PATH: after a hang-up the device comes back under this name
  std::string replugLink;
  // Fault modes
  bool silent = false;
  bool badChecksum = false;
  bool lowercaseHex = false;
  bool nack = false;
  bool noise = false;
  bool lfOnly = false;
  bool longLine = false;
  bool mute = false;         // --mute: sends nothing and answers nothing
  double hangupAfter = -1;   // seconds after start (and after each replug, see hangupCount)
  int hangupCount = 1;       // --hangup-count N: that many hang-ups in a row
  double replugAfter = 0.5;  // --replug-after S: how long the device stays away
};

// Parses argv; on an error or --help prints to stderr and returns false.
bool ParseOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* UsageText();

// The termios code of a speed, 0 for one the simulator does not play.
speed_t SpeedCode(long bps);

}  // namespace ordax::gpssim
