#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/requests.h"
#include "files/text_file.h"
#include "results/results_table_file.h"
#include "session/trip_session.h"
#include "support/file_test_support.h"
#include "support/settings_lines.h"

namespace ordax {
namespace {

// A short day through one session, as the car runs it: start-up from a program
// folder whose settings name the data folder, a stage driven and finished, the
// tick's path store, and exit.
TEST(TripSessionDay, StartUpStageAndExitLeaveTheDaysFiles) {
  test::ScratchFolder dir;
  const std::string program = dir.Sub("program");
  const std::string data = dir.Sub("data");
  test::WriteSettingsFile(program, data, {{"TotalTrip1", "10.5"}, {"TotalTrip2", "2"}});

  const Timestamp day = EncodeDate(2011, 5, 20);
  ManualClock clock(day + 10.0 / 24, 0);
  test::RecordingSink errors;
  TripSession session(clock, errors, "https://maps.example");
  session.StartUp(program);
  EXPECT_EQ(session.FileFolders().DataFolder, data);
  {
    const FixGuard guard(session.State());
    EXPECT_EQ(session.State().TotalTrip1, 10.5L);
    EXPECT_EQ(session.State().TcStartHour, 10);  // from the PC clock
  }

  const auto fixAt = [&](double t, long double lat) {
    clock.Set(day + t / 86400);
    session.ProcessSentence(testing::Rmc(t, lat, 137.0L, 40));
  };
  fixAt(36000, 35.0L);
  {
    RallyState& s = session.State();
    const FixGuard guard(s);
    s.SsPhase = 2;
    s.SsStartTime = 36000;
    s.SsTrip = 0;
    s.PathCount = 0;
  }
  long double lat = 35.0L;
  for (int i = 1; i <= 50; ++i) {
    lat += testing::KmToLatDeg(0.01L);
    fixAt(36000 + i, lat);
    if (i == 20) RequestMark(FixGuard(session.State()), day + (36000 + i + 0.5) / 86400);
  }
  RequestSsFinish(FixGuard(session.State()), day + 36050.5 / 86400);
  fixAt(36051, lat + testing::KmToLatDeg(0.01L));
  EXPECT_TRUE(session.HandlePathSaveRequest());
  EXPECT_FALSE(session.HandlePathSaveRequest());  // handled once

  EXPECT_TRUE(session.SaveFilesAtExit());
  EXPECT_TRUE(errors.Errors.empty()) << errors.Errors.front();

  const std::set<std::string> names = test::FileNames(data);
  int ssFiles = 0, logFiles = 0, dayTracks = 0;
  for (const std::string& n : names) {
    ssFiles += n.starts_with("SS") && n.ends_with(".dtb");
    logFiles += n.starts_with("log") && n.ends_with(".txt");
    dayTracks += n.starts_with("QZ") && n.ends_with(".dtb");
  }
  EXPECT_EQ(ssFiles, 1);
  EXPECT_EQ(logFiles, 1);
  EXPECT_EQ(dayTracks, 1);
  EXPECT_TRUE(names.contains("ORDAXcarMark.txt"));
  EXPECT_TRUE(names.contains("ORDAXcarDat.txt"));

  // A second session over the same folders picks the day up again.
  TripSession next(clock, errors, "https://maps.example");
  next.StartUp(program);
  EXPECT_EQ(next.Marks().MarkRingCount, 1);
  EXPECT_EQ(next.Results().RowsInUse(), 1);
  // The row's note names the path file stored just before it.
  EXPECT_TRUE(names.contains(next.Results().Cell(ResultsTable::kNote, 1)))
      << next.Results().Cell(ResultsTable::kNote, 1);
  const FixGuard guard(next.State());
  EXPECT_GT(next.State().TotalTrip1, 10.5L + 0.5L);
}

}  // namespace
}  // namespace ordax
