/*
 * Drives a session through its timer tick and checks what reaches the panels, the log, the path
 * and the files. FixAndTick sets the clock, feeds one sentence for that same time and runs the
 * tick, so a test steps through a stage by giving seconds of day. Tests set up the rally state
 * under a FixGuard, in a block that closes before the next tick.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine_fixture.h"
#include "files/text_file.h"
#include "session/trip_session.h"
#include "support/file_test_support.h"
#include "support/settings_lines.h"

namespace ordax {
namespace {

// A memo with no lines to give, which drops the lines it is given.
struct NoMemo final : LogMemo {
  std::vector<std::string> MemoLines() const override { return {}; }
  void SetMemoLines(const std::vector<std::string>&) override {}
};

// The session's tick on its own state, log, path and files, fed real sentences.
class TripSessionTickTest : public ::testing::Test {
 protected:
  TripSessionTickTest() : clock_(EncodeDate(2011, 5, 20), 0), session_(clock_, sink_, "https://m") {
    const FixGuard guard(session_.State());
    session_.State().TimeZoneBias = 0;
    session_.State().GpsConnected = true;
  }
  // A fix at PC time = local time `t` seconds of day, then a tick.
  void FixAndTick(double t, double knots = 40) {
    // The clock counts in days, so 36000 / 86400 gives 10:00, the same time the sentence below
    // carries.
    clock_.Set(EncodeDate(2011, 5, 20) + t / 86400);
    session_.ProcessSentence(testing::Rmc(t, 35.5L + t * 1e-6L, 136.25L, knots, 90));
    session_.TimerCycleTimer(session_.SelectedPage());
  }
  std::string Caption(std::string_view name) { return session_.View().Get(name)->Caption; }

  // session_ is built from clock_ and sink_, so it must stay declared after them; it is then also
  // destroyed before them.
  test::ScratchFolder dir_;
  ManualClock clock_;
  test::RecordingSink sink_;
  TripSession session_;
  NoMemo memo_;
};

TEST_F(TripSessionTickTest, AutomaticStartRecordsIntoTheSessionsLogAndPath) {
  EXPECT_EQ(session_.SelectedPage(), kPageGps);
  session_.PageControl1Changing(memo_);
  ASSERT_TRUE(session_.PageControl1Change(kPageStg, memo_));
  {
    const FixGuard guard(session_.State());
    RallyState& s = session_.State();
    s.SsPhase = 1;
    s.SsStartHour = 10;
    s.SsStartTime = 36000;
    s.SsDist = 5;
  }
  FixAndTick(35998);  // the first fix only sets up the geometry
  FixAndTick(35999);
  EXPECT_EQ(Caption("PanelSStm"), "1.0 ");
  // The first fix past SsStartTime, by 0.2 s, starts the stage: the panel turns from the 1.0 s
  // left at 35999 to the time elapsed.
  FixAndTick(36000.2);
  EXPECT_EQ(session_.State().SsPhase, 2);
  EXPECT_EQ(session_.State().PathCount, 1);
  ASSERT_FALSE(session_.Log().Empty());
  EXPECT_EQ(session_.Log().Lines()[0], "<<SS STA>>");
  EXPECT_EQ(Caption("PanelSStm"), "0:00.2 ");
  EXPECT_EQ(Caption("PanelClock1"), "10:00:00");
}

TEST_F(TripSessionTickTest, APathThatCannotBeSavedIsShownOnceAndTheRefreshGoesOn) {
  // A plain file stands where the data folder should be, so nothing can be created below it,
  // whatever rights the test runs with.
  test::WriteBytes(dir_ / "file", "x");
  session_.FileFolders().DataFolder = dir_ / "file/";
  ASSERT_TRUE(session_.PageControl1Change(kPageStg, memo_));
  FixAndTick(36000);
  {
    const FixGuard guard(session_.State());
    RallyState& s = session_.State();
    for (int i = 0; i < 30; ++i) SampleSsPoint(s, session_.Path(), clock_.Now());
    s.SsTime = 100;
    s.PathKind = "SS";
    s.PathSaveRequest = true;
  }
  // The speed changes with each tick, so a caption left from the tick before would fail: i = 1
  // gives 41 * 1.852 = 75.932, shown as 75.9.
  for (int i = 1; i <= 5; ++i) {
    FixAndTick(36000 + i, 40 + i);
    EXPECT_EQ(Caption("PanelCurSpd"), Format("%.1f ", (40 + i) * 1.852L));
  }
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_FALSE(session_.State().PathSaveRequest);
  EXPECT_EQ(session_.State().SsTime, 100);  // the stage's figures stay for another try
}

// The tick clears the request without a folder, and writes nothing into the
// working folder, where names without a folder would land.
TEST_F(TripSessionTickTest, WithoutADataFolderAFinishedPathIsClearedAndNothingWritten) {
  ASSERT_EQ(session_.FileFolders().DataFolder, "");
  // The working folder belongs to the whole process, so it is put back at the end, before the
  // fixture removes the scratch folder.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir_.Path());
  FixAndTick(36000);
  for (const char* kind : {"RECC", "SS"}) {
    {
      const FixGuard guard(session_.State());
      session_.State().PathKind = kind;
      session_.State().PathCount = 10;
      session_.State().SsTime = 100;
      session_.State().PathSaveRequest = true;
    }
    FixAndTick(36001);
    EXPECT_FALSE(session_.State().PathSaveRequest) << kind;
  }
  EXPECT_EQ(session_.Results().RowsInUse(), 1);
  EXPECT_TRUE(test::FileNames(dir_.Path()).empty());
  EXPECT_TRUE(sink_.Errors.empty());
  std::filesystem::current_path(before);
}

TEST_F(TripSessionTickTest, PanelHeadUpIsTheStoredSetting) {
  const std::string program = dir_.Sub("program");
  // One folder serves as both program and data folder, so the settings saved at exit are read back
  // from it below.
  test::WriteSettingsFile(program, program, {{"HeadUp", "0"}});
  session_.StartUp(program);
  EXPECT_FALSE(session_.HeadingUp());
  EXPECT_EQ(session_.View().Get("PanelHeadUp")->BevelOuter, Bevel::Raised);
  session_.PanelHeadUpClick();
  EXPECT_TRUE(session_.HeadingUp());
  EXPECT_TRUE(session_.WindowSettings().HeadUp);
  ASSERT_TRUE(session_.SaveFilesAtExit());
  std::vector<std::string> lines;
  std::string error;
  ASSERT_EQ(ReadTextLines(program + "ORDAXcarPrm.txt", lines, error), ReadResult::Ok);
  EXPECT_EQ(test::SettingsLineText(lines, "HeadUp"), "1");
}

}  // namespace
}  // namespace ordax
