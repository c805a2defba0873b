// A real capture through the trip engine with a recce and a stage on it, stored
// as the refresh tick and the exit store them, and read back with ordax-dtb.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/requests.h"
#include "engine/sentence_processor.h"
#include "engine/text.h"
#include "files/log_file.h"
#include "files/text_file.h"
#include "record/recording.h"
#include "results/results_table.h"
#include "session/path_save_request.h"
#include "session/startup_exit_files.h"
#include "support/file_test_support.h"
#include "support/nmea_captures.h"
#include "support/run_tool.h"

namespace ordax {
namespace {

constexpr double kSecond = 1.0 / 86400;

class RealDriveFilesTest : public ::testing::Test {
 protected:
  RealDriveFilesTest()
      : clock_(EncodeDateTime({2009, 7, 7, 12, 0, 0, 0}), -120),
        log_("https://maps.example"),
        recording_(log_, marks_, path_, dayTrack_),
        processor_(s_, clock_, recording_, "https://maps.example") {
    results_.WriteHeadings();
  }

  // Feeds the capture; before the RMC numbered k, act(k) may press buttons. After
  // every line the refresh tick's store runs.
  template <typename Act>
  int Drive(const std::string& file, Act act) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::string line;
    int rmc = 0;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("$GPRMC", 0) == 0) {
        act(rmc++);
        clock_.Set(clock_.Now() + kSecond);
      }
      processor_.ProcessSentence(line);
      HandlePathSaveRequest(s_, path_, ref_, results_, csv_, dir_.Path(), clock_, sink_);
    }
    return rmc;
  }

  test::ScratchFolder dir_;
  ManualClock clock_;
  RallyState s_;
  EventLog log_;
  MarkRing marks_;
  PathBuffers path_;
  DayTrack dayTrack_;
  RecoveryCopy recovery_{s_, marks_, log_, dayTrack_, clock_};
  ReferencePath ref_;
  ResultsTable results_;
  CsvSwitch csv_{true};
  Recording recording_;
  SentenceProcessor processor_;
  test::RecordingSink sink_;
};

TEST_F(RealDriveFilesTest, StoredFilesReadBackWithTheFileTool) {
  ORDAX_SKIP_WITHOUT_NMEA_CAPTURES();
  const int rmcCount = Drive(std::string(ORDAX_NMEA_DIR) + "/tizen_replay_2009.nmea", [&](int k) {
    const Timestamp press = clock_.Now() + kSecond / 2;
    const FixGuard guard(s_);
    if (k == 20) {  // recce start, as the command does it
      s_.ReccTrip = 0;
      s_.PathCount = 0;
      s_.ReccOn = 1;
      SampleReccPoint(s_, path_, clock_.Now());
    }
    if (k == 200) RequestReccFinish(guard, press);
    if (k == 250) {  // automatic stage start at this fix
      s_.SsPhase = 2;
      s_.SsStartTime = s_.GpsTime;
      s_.SsTrip = 0;
      s_.PathCount = 0;
      SampleSsPoint(s_, path_, clock_.Now());
    }
    if (k == 400) RequestMark(guard, press);
    if (k == 500) RequestSsFinish(guard, press);
  });
  ASSERT_GT(rmcCount, 550);
  ASSERT_TRUE(SaveDataFolderFilesAtExit(dir_.Path(), s_, marks_, log_, dayTrack_, recovery_, clock_,
                                        sink_));
  EXPECT_TRUE(sink_.Errors.empty());

  // The stage's row names its path file, which the tool reads record for record.
  ASSERT_EQ(results_.RowsInUse(), 1);
  const std::string ssName = results_.Cell(ResultsTable::kNote, 1);
  ASSERT_EQ(ssName.substr(0, 2), "SS");
  std::set<std::string> dtb;
  for (const std::string& name : test::FileNames(dir_.Path())) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".dtb") dtb.insert(name);
  }
  ASSERT_EQ(dtb.size(), 3u);  // PTH_ reference, SS path, QZ day track
  ASSERT_TRUE(dtb.count(ssName));
  for (const std::string& name : dtb) {
    SCOPED_TRACE(name);
    const std::string bytes = test::ReadBytes(dir_ / name);
    ASSERT_EQ(bytes.size() % 128, 0u);
    const std::size_t records = bytes.size() / 128;
    EXPECT_GE(records, 10u);
    const test::ToolRun csv = test::RunTool(ORDAX_DTB_TOOL, dir_, {"csv", dir_ / name});
    ASSERT_EQ(csv.Status, 0) << csv.Err;
    const std::vector<std::string> lines = test::CrLfLines(csv.Out);
    ASSERT_EQ(lines.size(), records);
    // Every line carries the record's own position, read here by offset.
    for (std::size_t i = 0; i < records; i += records / 7 + 1) {
      const FieldSplit f(lines[i]);
      ASSERT_EQ(f.Count(), 9u);
      EXPECT_EQ(std::string(f[2]), Format("%.7f", test::X87At(bytes, i * 128 + 32)));
      EXPECT_EQ(std::string(f[3]), Format("%.7f", test::X87At(bytes, i * 128 + 48)));
      EXPECT_EQ(std::string(f[0]).substr(0, 11), "2009/07/07 ");
    }
    const test::ToolRun gpx = test::RunTool(ORDAX_DTB_TOOL, dir_, {"gpx", dir_ / name});
    ASSERT_EQ(gpx.Status, 0) << gpx.Err;
  }
  // The exported CSV of the stage holds every sampled point, the path file fewer.
  const std::string csvName = "_" + ssName.substr(0, ssName.size() - 4) + ".csv";
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / csvName)).size(), 252u);
  // Marks and log as exit writes them.
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "ORDAXcarMark.txt")).size(), 1u);
  std::vector<std::string> logLines;
  std::string error;
  ASSERT_EQ(ReadTextLines(dir_ / LogFileName(clock_.Now()), logLines, error), ReadResult::Ok);
  EXPECT_EQ(logLines, log_.Lines());
  EXPECT_GE(logLines.size(), 8u);
}

}  // namespace
}  // namespace ordax
