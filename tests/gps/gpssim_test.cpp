// The simulator's own duties that the link tests do not show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/serial_port.h"
#include "sim_fixture.h"
#include "support/nmea_captures.h"
#include "support/time_out.h"

namespace ordax::test {
namespace {

using GpsSimTest = SimFixture;

TEST_F(GpsSimTest, DoesNotSpinOnceThePtyIsClosedUnderIt) {
  SimProcess& sim = StartSim("gps");
  {
    // The inner scope closes the port at its end, so the simulator sees its peer come and then go.
    SerialPort port;
    ASSERT_TRUE(port.Open(Port("gps"), 115200));
    ASSERT_TRUE(sim.WaitFor("peer-open", "", 1, test::kTimeOut));
  }
  ASSERT_TRUE(sim.WaitFor("peer-closed", "", 1, test::kTimeOut));
  // The baseline is taken after the close was reported, so that the work of starting and opening
  // does not count against the limit.
  const long before = sim.CpuTicks();
  std::this_thread::sleep_for(1s);
  // A spinning process would use all of the second: about sysconf(_SC_CLK_TCK) ticks.
  EXPECT_LT(sim.CpuTicks() - before, sysconf(_SC_CLK_TCK) / 4);
}

TEST_F(GpsSimTest, PowerUpOutputIsRmcGgaGsaGsvVtgOnceASecond) {
  StartSim("gps");
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(rig.link.OpenPort(Port("gps"), "115200"));
  ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount >= 12; }, test::kTimeOut));
  rig.link.ClosePort();
  std::vector<std::string> kinds;
  std::vector<std::string> times;
  for (const std::string& s : rig.Sentences()) {
    // The name follows the "$", so "$GPRMC,003000.000,A" gives "GPRMC". The time starts after the
    // seven characters of "$GPRMC," and is ten long, here "003000.000".
    kinds.push_back(s.substr(1, 5));
    if (kinds.back() == "GPRMC") times.push_back(s.substr(7, 10));
  }
  const std::vector<std::string> epoch = {"GPRMC", "GPGGA", "GPGSA", "GPGSV", "GPGSV", "GPVTG"};
  ASSERT_GE(kinds.size(), 12u);
  // An epoch is six sentences, with GPGSV twice, so the second one starts at index 6. The wait for
  // twelve sentences covers both.
  EXPECT_TRUE(std::equal(epoch.begin(), epoch.end(), kinds.begin()));
  EXPECT_TRUE(std::equal(epoch.begin(), epoch.end(), kinds.begin() + 6));
  ASSERT_GE(times.size(), 2u);
  EXPECT_EQ(times[0].substr(6), ".000");
  EXPECT_EQ(times[1].substr(6), ".000");
}

TEST_F(GpsSimTest, PacedReplayTakesTheCapturesOwnTime) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  // 156 RMC a second apart: paced, a second of replay holds a few of them only.
  const std::string capture = std::string(ORDAX_NMEA_DIR) + "/qt_nmealog.nmea";
  StartSim("gps", {"--replay", capture});
  LinkRig& rig = MakeRig({Port("gps")});
  ASSERT_TRUE(rig.link.OpenPort(Port("gps"), "115200"));
  ASSERT_TRUE(PumpUntil([&] { return rig.sentenceCount > 0; }, test::kTimeOut));
  // The second counts from the first sentence, which leaves the start of the replay out of it.
  PumpFor(1s);
  rig.link.ClosePort();
  int rmc = 0;
  for (const std::string& s : rig.Sentences()) rmc += s.rfind("$GPRMC,", 0) == 0;
  EXPECT_GE(rmc, 1);
  // One second should bring one or two RMC; the upper bound leaves room for a slow machine, while
  // an unpaced replay would overrun it.
  EXPECT_LE(rmc, 4);
}

}  // namespace
}  // namespace ordax::test
