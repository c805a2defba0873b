// The time-zone bias of a replay: the zone's own offset in force (summer time
// included), followed across a change, or one given or set.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "replay_test_util.h"
#include "support/extended_near.h"

namespace ordax {
namespace {

using testing::Outcome;
using testing::RunWith;
using testing::Sentence;
using testing::WriteTemp;

// Sets an environment variable for one test and puts the old value back.
class EnvScope {
 public:
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
    ::tzset();
  }
  ~EnvScope() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
    ::tzset();
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool HaveZone(const char* name) {
  return std::filesystem::exists(std::string("/usr/share/zoneinfo/") + name);
}

// GPS 08:00 UTC on 10 July 2024.
TEST(ReplayZone, TheZonesOffsetInForceOrTheOneGivenOrSet) {
  if (!HaveZone("Europe/Berlin") || !HaveZone("Asia/Tokyo")) {
    GTEST_SKIP() << "no Europe/Berlin or Asia/Tokyo in /usr/share/zoneinfo (tzdata)";
  }
  const std::string nmea = WriteTemp(
      "july.nmea", {Sentence("GPRMC,080000.000,A,5230.0000,N,01324.0000,E,0.0,0.0,100724,,,A")});
  struct Case {
    const char* zone;
    const char* setting;  // ORDAX_UTC_OFFSET
    std::vector<std::string> options;
    const char* hour;
    const char* minute;
    const char* bias;
  };
  const std::vector<Case> cases = {
      {"Europe/Berlin", nullptr, {}, "10", "0", "-120"},
      {"Asia/Tokyo", nullptr, {}, "17", "0", "-540"},
      {"Europe/Berlin", "", {}, "10", "0", "-120"},
      {"Europe/Berlin", nullptr, {"--utc-offset", "+01:00"}, "9", "0", "-60"},
      {"Europe/Berlin", nullptr, {"--utc-offset=-03:30"}, "4", "30", "210"},
      {"Europe/Berlin", "+03:00", {}, "11", "0", "-180"},
      {"Europe/Berlin", "+03:00", {"--bias", "-60"}, "9", "0", "-60"},
      {"Asia/Tokyo", "+09:00", {"--utc-offset", "+00:00"}, "8", "0", "0"},
  };
  for (const Case& c : cases) {
    const EnvScope zone("TZ", c.zone);
    const EnvScope setting("ORDAX_UTC_OFFSET", c.setting);
    SystemClock pc;
    std::vector<std::string> args = {"--date", "2024-07-10"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(nmea);
    const Outcome r = RunWith(args, &pc);
    ASSERT_EQ(r.status, 0) << c.zone << " " << r.err;
    EXPECT_EQ(r["GpsHour"], c.hour) << c.zone;
    EXPECT_EQ(r["GpsMin"], c.minute) << c.zone;
    EXPECT_EQ(r["TimeZoneBias"], c.bias) << c.zone;
  }
}

TEST(ReplayZone, AnOffsetThatDoesNotReadRunsNothing) {
  const std::string nmea = WriteTemp(
      "july.nmea", {Sentence("GPRMC,080000.000,A,5230.0000,N,01324.0000,E,0.0,0.0,100724,,,A")});
  struct Case {
    const char* setting;
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {nullptr, {"--utc-offset", "+2:00", nmea}, "--utc-offset wants +HH:MM or -HH:MM"},
      {nullptr, {"--utc-offset", "+14:30", nmea}, "--utc-offset wants"},
      {nullptr, {"--utc-offset"}, "--utc-offset wants a value"},
      {nullptr,
       {"--bias", "-60", "--utc-offset", "+01:00", nmea},
       "one of --bias and --utc-offset"},
      {nullptr, {"--bias", "-60", "--bias", "-60", nmea}, "one of --bias and --utc-offset"},
      {"Europe/Berlin", {nmea}, "ORDAX_UTC_OFFSET is not an offset"},
      {"+02:00\x01", {nmea}, "ORDAX_UTC_OFFSET is not an offset"},
  };
  for (const Case& c : cases) {
    const EnvScope setting("ORDAX_UTC_OFFSET", c.setting);
    const Outcome r = RunWith(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// The synthetic drive at 1 Hz from `startUtc` minutes after midnight UTC.
std::string DriveFile(int year, int month, int day, int startMin) {
  DriveOptions o;
  o.year = year;
  o.month = month;
  o.day = day;
  o.startHour = startMin / 60;
  o.startMin = startMin % 60;
  o.rateHz = 1;
  Drive drive(o);
  std::vector<std::string> lines;
  DriveFix fix;
  while (drive.Next(fix)) {
    lines.push_back(fix.rmc);
    lines.push_back(fix.gga);
  }
  return WriteTemp(Format("drive_%d%.2d%.2d.nmea", year, month, day), lines);
}

// Summer time begins at 01:00 UTC on 30 March 2025, the moment the synthetic
// stage starts when the drive leaves at 00:50 UTC. Armed for 02:00 winter
// time and finished on summer time, the stage keeps the time, distance and
// average it has on a zone without summer time.
TEST(ReplayZone, AStageAcrossTheStartOfSummerTimeKeepsItsFigures) {
  if (!HaveZone("Europe/Berlin")) GTEST_SKIP() << "no /usr/share/zoneinfo/Europe/Berlin (tzdata)";
  Outcome berlin;
  {
    const EnvScope zone("TZ", "Europe/Berlin");
    const EnvScope setting("ORDAX_UTC_OFFSET", nullptr);
    SystemClock pc;
    berlin = RunWith({"--date", "2025-03-30", "--tick", "--actions",
                      WriteTemp("berlin.actions", {"01:55:00 page Stg", "01:56:00 key S 0200 5.60",
                                                   "03:03:49.773 key Enter"}),
                      DriveFile(2025, 3, 30, 50)},
                     &pc);
  }
  ASSERT_EQ(berlin.status, 0) << berlin.err;
  EXPECT_EQ(berlin.err, "");
  EXPECT_EQ(berlin["TimeZoneBias"], "-120");
  EXPECT_EQ(berlin["SsStartHour"], "3");
  EXPECT_EQ(berlin["SsStartMin"], "0");
  EXPECT_EQ(berlin["SsPhase"], "0");
  EXPECT_EQ(berlin["TcStartHour"], "3");
  EXPECT_EQ(berlin["TcStartMin"], "4");

  const Outcome tokyo =
      RunWith({"--bias", "-540", "--date", "2025-03-30", "--tick", "--actions",
               WriteTemp("tokyo.actions", {"09:55:00 page Stg", "09:56:00 key S 1000 5.60",
                                           "10:03:49.773 key Enter"}),
               DriveFile(2025, 3, 30, 50)});
  ASSERT_EQ(tokyo.status, 0) << tokyo.err;
  for (const char* field : {"SsTime", "SsDist", "SsMaxSpd"}) {
    EXPECT_EQ(berlin[field], tokyo[field]) << field;
  }
  // The events are placed between fixes by the PC clock, whose readings round
  // differently on another day's time: a hundredth of a millimetre.
  for (const char* field : {"SsTrip", "SsAve", "TcTrip"}) {
    EXPECT_EXT_NEAR(berlin.Number(field), tokyo.Number(field), 1e-6L) << field;
  }
  EXPECT_EQ(tokyo["SsTime"].substr(0, 5), "229.8");
}

}  // namespace
}  // namespace ordax
