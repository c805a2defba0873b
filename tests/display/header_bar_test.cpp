#include <gtest/gtest.h>

#include <algorithm>

#include "display/tick_rig.h"
#include "engine/text.h"

namespace ordax {
namespace {

using HeaderBarTest = test::TickRig;

bool IsHeader(const std::string& name) {
  return name.starts_with("PanelClock1") || name.starts_with("LabelGps");
}

TEST_F(HeaderBarTest, NewFixWritesTheHeaderWithSignedHemisphereTexts) {
  Fix(9, 5, 7);
  s_.GpsLat = -33.912345L;
  s_.GpsNs = "S";
  s_.GpsLon = -70.5L;
  s_.GpsEw = "W";
  s_.GpsSpeed = 63.456L;
  s_.GpsHeading = 271.25L;
  s_.GpsMode = "D";
  Tick(kPageGps);
  EXPECT_FALSE(s_.NewFix);
  EXPECT_EQ(Caption("PanelClock1"), "09:05:07");
  EXPECT_EQ(Caption("LabelGpsClock"), "09:05:07");
  EXPECT_EQ(Caption("LabelGpsOkNg"), "available");
  EXPECT_EQ(Color("LabelGpsOkNg"), kBlack);
  EXPECT_EQ(Caption("LabelGpsIdo"), "S-33.912345");
  EXPECT_EQ(Caption("LabelGpsKeido"), "W-70.500000");
  EXPECT_EQ(Caption("LabelGpsSpd"), "63.46km/h");
  EXPECT_EQ(Caption("LabelGpsDir"), "271.2");
  EXPECT_EQ(Caption("LabelGpsADN"), "D");
  EXPECT_EQ(Caption("LabelGpsElv"), "");  // no altitude yet

  // An invalid fix: the status in red, the figures still written.
  Fix(9, 5, 8);
  s_.FixValid = false;
  s_.GpsLat = 90;
  s_.GpsNs = "N";
  Tick(kPageGps);
  EXPECT_EQ(Caption("LabelGpsOkNg"), "- - - - - -");
  EXPECT_EQ(Color("LabelGpsOkNg"), kRed);
  EXPECT_EQ(Caption("LabelGpsIdo"), "N90.000000");
}

// Before the first sentence the receiver's figures are empty, not captions that
// read as a position, a speed, a heading and an altitude.
TEST_F(HeaderBarTest, BeforeTheFirstFixTheReceiverFiguresAreEmpty) {
  const char* const figures[] = {"LabelGpsIdo", "LabelGpsKeido", "LabelGpsSpd", "LabelGpsElv",
                                 "LabelGpsDir"};
  for (const bool connected : {false, true}) {
    s_.GpsConnected = connected;
    Tick(kPageGps);
    Tick(kPageStg);
    for (const char* name : figures) EXPECT_EQ(Caption(name), "") << name << " " << connected;
  }
  s_.GpsAlt = 12.5L;
  s_.GpsAltNew = true;
  Fix(9, 0, 0);
  s_.GpsLat = 35.5L;
  s_.GpsNs = "N";
  Tick(kPageGps);
  EXPECT_EQ(Caption("LabelGpsIdo"), "N35.500000");
  EXPECT_EQ(Caption("LabelGpsSpd"), "0.00km/h");
  EXPECT_EQ(Caption("LabelGpsElv"), "12.5m");
}

// The offset in use, for the first seconds of each minute, on the GPS page only.
TEST_F(HeaderBarTest, TheGpsPageShowsTheOffsetInUseAtTheTopOfEveryMinute) {
  struct Case {
    int page;
    Integer bias;
    int sec;
    const char* gpsClock;
  };
  const Case cases[] = {
      {kPageGps, -120, 0, "UTC+2"},    {kPageGps, -120, 2, "UTC+2"},
      {kPageGps, -120, 3, "10:00:03"}, {kPageGps, -540, 1, "UTC+9"},
      {kPageGps, 210, 0, "UTC-3:30"},  {kPageGps, 0, 59, "10:00:59"},
      {kPageStg, -120, 0, "10:00:00"}, {kPageRecc, -540, 1, "10:00:01"},
  };
  for (const Case& c : cases) {
    s_.TimeZoneBias = c.bias;
    Fix(10, 0, c.sec);
    Tick(c.page);
    EXPECT_EQ(Caption("LabelGpsClock"), c.gpsClock) << c.page << " " << c.sec;
    EXPECT_EQ(Caption("PanelClock1"), Format("10:00:%.2d", c.sec));
  }
}

TEST_F(HeaderBarTest, ALostReceiverShowsInTheFixStatusUntilTheFirstFixBack) {
  Fix(9, 0, 0);
  Tick(kPageGps);
  s_.GpsLinkLost = true;
  Tick(kPageGps);
  EXPECT_EQ(Caption("LabelGpsOkNg"), "GPS lost");
  EXPECT_EQ(Color("LabelGpsOkNg"), kRed);
  EXPECT_EQ(Caption("PanelClock1"), "09:00:00");  // the receiver's last time, not the PC's
  s_.GpsLinkLost = false;                         // reopened, no sentence yet
  Tick(kPageGps);
  EXPECT_EQ(Caption("LabelGpsOkNg"), "GPS lost");
  Fix(9, 0, 5);
  Tick(kPageGps);
  EXPECT_EQ(Caption("LabelGpsOkNg"), "available");
  EXPECT_EQ(Color("LabelGpsOkNg"), kBlack);
}

TEST_F(HeaderBarTest, NewAltitudeWithoutNewFixWritesOnlyTheAltitude) {
  Fix(9, 0, 0);
  Tick();
  Changed();
  s_.GpsAlt = 412.35L;
  s_.GpsAltNew = true;
  s_.GpsSec = 1;  // a fix that has not been processed yet
  Tick();
  EXPECT_FALSE(s_.GpsAltNew);
  EXPECT_EQ(Changed(), std::vector<std::string>{"LabelGpsElv"});
  EXPECT_EQ(Caption("LabelGpsElv"), "412.4m");
  EXPECT_EQ(Caption("PanelClock1"), "09:00:00");
}

TEST_F(HeaderBarTest, WithoutReceiverTheClockFollowsThePcAndThePagesRefreshEveryTick) {
  Fix(9, 0, 0);
  Tick();
  s_.GpsConnected = false;
  s_.NewFix = false;
  s_.GpsAltNew = true;
  s_.GpsSpeed = 42;
  clock_.Set(EncodeDateTime({2024, 5, 18, 23, 59, 58, 400}));
  Tick();
  EXPECT_EQ(Caption("PanelClock1"), "23:59:58");
  EXPECT_EQ(Caption("LabelGpsClock"), "09:00:00");  // keeps its last text
  EXPECT_EQ(Caption("PanelCurSpd"), "42.0 ");       // refreshed without a fix
  EXPECT_TRUE(s_.GpsAltNew);                        // only a connected tick takes it
  clock_.Set(EncodeDateTime({2024, 5, 19, 0, 0, 1, 0}));
  Tick();
  EXPECT_EQ(Caption("PanelClock1"), "00:00:01");
}

TEST_F(HeaderBarTest, OffTheStgAndReccPagesOnlyTheHeaderChanges) {
  s_.SsPhase = 2;
  s_.SsStartHour = 9;
  s_.SsStartTime = 9 * 3600;
  s_.SsTrip = 1.5L;
  s_.GpsSpeed = 80;
  s_.ReccOn = 1;
  for (int page : {int{kPageGps}, int{kPageLog}, int{kPageData}, -1, 7}) {
    Fix(9, 10, page + 10);
    s_.GpsAltNew = true;
    s_.GpsAlt = page;
    Tick(page);
    const std::vector<std::string> changed = Changed();
    EXPECT_FALSE(changed.empty());
    EXPECT_TRUE(std::all_of(changed.begin(), changed.end(), IsHeader)) << page;
  }
  EXPECT_EQ(s_.SsTime, 0);  // the running stage time is kept by the Stg page only
  // The switch back writes nothing until a tick with a new fix.
  Tick(kPageStg);
  EXPECT_EQ(Changed(), std::vector<std::string>{});
  Refresh(kPageStg);
  EXPECT_EQ(Caption("PanelCurSpd"), "80.0 ");
  EXPECT_EQ(Caption("PanelSStrip"), "1.50 ");
}

}  // namespace
}  // namespace ordax
