#include "session/recovery_copy.h"

#include <gtest/gtest.h>

#include "display/pages.h"
#include "engine/engine_fixture.h"
#include "engine/requests.h"
#include "files/day_track_file.h"
#include "files/text_file.h"
#include "session/recovery_folder.h"
#include "session/trip_session.h"
#include "support/file_test_support.h"
#include "support/settings_lines.h"

namespace ordax {
namespace {

using F = RecoveryFolder;

// The line the co-driver reads, written out here rather than taken from the code.
const std::string kRestored = "前回終了できなかった記録を復元しました: ";

// A text file's lines as the program reads them (CP932 on disk).
std::vector<std::string> TextLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string error;
  EXPECT_EQ(ReadTextLines(path, lines, error), ReadResult::Ok) << error;
  return lines;
}

Timestamp At(int hour, int minute, int second) {
  return EncodeDateTime({2024, 5, 18, hour, minute, second, 0});
}

// A copy on its own, over hand-filled recording structures.
class RecoveryCopyTest : public ::testing::Test {
 protected:
  RecoveryCopyTest() : data_(dir_.Sub("data")), clock_(At(9, 30, 0)), log_("https://m") {}

  void Sample(int records) {
    for (int k = 0; k < records; ++k) {
      PathRecord& r = dayTrack_.Records[static_cast<std::size_t>(dayTrack_.DayTrackCount)];
      r.Time = clock_.Now();
      r.Lat = 35 + dayTrack_.DayTrackCount * 1e-4L;
      r.Lon = 137;
      ++dayTrack_.DayTrackCount;
    }
  }
  std::string Copied(std::string_view name) const {
    return test::ReadBytes(F::In(data_) + std::string(name));
  }
  bool InCopy(std::string_view name) const {
    return test::Exists(F::In(data_) + std::string(name));
  }

  test::ScratchFolder dir_;
  std::string data_;
  ManualClock clock_;
  RallyState s_;
  MarkRing marks_;
  EventLog log_;
  DayTrack dayTrack_;
  RecoveryCopy copy_{s_, marks_, log_, dayTrack_, clock_};
  test::RecordingSink sink_;
};

TEST_F(RecoveryCopyTest, CopiesOnceAMinuteAndAtOnceAfterALogEntry) {
  std::string error;
  ASSERT_TRUE(copy_.Follow(data_, error)) << error;
  copy_.Step(sink_);  // nothing recorded yet: no folder
  EXPECT_FALSE(test::Exists(F::In(data_)));

  Sample(3);
  clock_.Set(At(9, 30, 59));
  copy_.Step(sink_);  // within the minute, no entry
  EXPECT_FALSE(test::Exists(F::In(data_)));
  clock_.Set(At(9, 31, 0));
  copy_.Step(sink_);
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
  EXPECT_EQ(Copied(F::kStamp), "202405180931\r\n");
  EXPECT_FALSE(InCopy(F::kLog));
  EXPECT_FALSE(InCopy(F::kMarks));

  Sample(2);
  clock_.Set(At(9, 31, 20));
  marks_.AddMark(35.5L, 137.25L);
  log_.LogEvent("<<MARK>>", "1", "", "MARK", 35.5L, 137.25L);
  copy_.Step(sink_);
  EXPECT_EQ(Copied(F::kLog), EncodeTextLines(log_.Lines()));
  EXPECT_EQ(Copied(F::kMarks), "35.5000000,137.2500000\r\n");
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));

  Sample(1);
  clock_.Set(At(9, 32, 10));
  copy_.Step(sink_);  // a minute after the entry's copy, not after the one before
  EXPECT_EQ(Copied(F::kDayTrack).size(), 5 * PathRecord::kFileSize);
  clock_.Set(At(9, 5, 0));
  copy_.Step(sink_);  // the clock was set back: a minute may never come
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
  EXPECT_EQ(Copied(F::kStamp), "202405180905\r\n");
  EXPECT_TRUE(sink_.Errors.empty());

  ASSERT_TRUE(copy_.Remove(error)) << error;
  EXPECT_TRUE(test::FileNames(data_).empty());
}

TEST_F(RecoveryCopyTest, AFailingCopyIsShownOnceUntilOneSucceeds) {
  std::string error;
  ASSERT_TRUE(copy_.Follow(data_, error)) << error;
  test::WriteBytes(F::In(data_).substr(0, F::In(data_).size() - 1), "a file in the way");
  for (int minute = 31; minute < 35; ++minute) {
    Sample(1);
    clock_.Set(At(9, minute, 0));
    copy_.Step(sink_);
  }
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_EQ(sink_.Errors[0], F::In(data_) + ": Not a directory");
  std::filesystem::remove(F::In(data_).substr(0, F::In(data_).size() - 1));
  clock_.Set(At(9, 36, 0));
  copy_.Step(sink_);
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
}

TEST_F(RecoveryCopyTest, RestoredNamesSkipAnotherRunsFileAndKeepOneWrittenBefore) {
  const std::string copy = F::In(data_);
  std::filesystem::create_directory(copy);
  const std::string record(PathRecord::kFileSize, 'r');
  test::WriteBytes(copy + "stamp.txt", "202405180931\r\n");
  test::WriteBytes(copy + "daytrack.dtb", record);
  test::WriteBytes(copy + "log.txt", "<<MARK>>\r\n");
  // Another run's log of that minute; the day track written out by a restore
  // that a kill cut short.
  test::WriteBytes(data_ + "log202405180931.txt", "<<TC>>\r\n");
  test::WriteBytes(data_ + "QZ202405180931.dtb", record);

  std::vector<std::string> restored;
  std::string error;
  ASSERT_TRUE(RestoreRecoveryCopy(data_, log_, clock_, restored, error)) << error;
  EXPECT_EQ(restored, (std::vector<std::string>{"QZ202405180931.dtb", "log202405180932.txt"}));
  EXPECT_EQ(test::ReadBytes(data_ + "log202405180931.txt"), "<<TC>>\r\n");
  EXPECT_EQ(test::ReadBytes(data_ + "log202405180932.txt"), "<<MARK>>\r\n");
  EXPECT_EQ(log_.Lines(),
            std::vector<std::string>{kRestored + "QZ202405180931.dtb, log202405180932.txt"});
  EXPECT_EQ(
      test::FileNames(data_),
      (std::set<std::string>{"QZ202405180931.dtb", "log202405180931.txt", "log202405180932.txt"}));

  // Without a stamp the copy is named after the time now.
  std::filesystem::create_directory(copy);
  test::WriteBytes(copy + "log.txt", "<<MAP>>\r\n");
  clock_.Set(At(11, 2, 0));
  ASSERT_TRUE(RestoreRecoveryCopy(data_, log_, clock_, restored, error)) << error;
  EXPECT_EQ(restored, std::vector<std::string>{"log202405181102.txt"});
}

// Whole sessions over a program folder whose settings name the data folder.
class RecoverySessionTest : public ::testing::Test {
 protected:
  RecoverySessionTest()
      : program_(dir_.Sub("program")), data_(dir_.Sub("data")), clock_(At(9, 0, 0), 0) {
    test::WriteSettingsFile(program_, data_);
  }
  // A session that samples `seconds` of fixes from 09:30:00 and presses a mark
  // at the last one; the ticks copy as they go, but it never reaches its exit.
  void RunWithoutExit(int seconds) {
    TripSession session(clock_, sink_, "https://m");
    session.StartUp(program_);
    {
      const FixGuard guard(session.State());
      session.State().GpsConnected = true;
    }
    for (int t = 0; t <= seconds; ++t) {
      const double tod = 9 * 3600 + 30 * 60 + t;
      clock_.Set(EncodeDate(2024, 5, 18) + tod / 86400);
      if (t == seconds) RequestMark(FixGuard(session.State()), clock_.Now());
      session.ProcessSentence(testing::Rmc(tod, 35 + t * 1e-4L, 137, 20));
      session.TimerCycleTimer(kPageGps);
    }
  }

  test::ScratchFolder dir_;
  std::string program_, data_;
  ManualClock clock_;
  test::RecordingSink sink_;
};

TEST_F(RecoverySessionTest, StartUpWritesOutWhatADeadRunCopiedAndRemovesTheCopy) {
  test::WriteBytes(data_ + "ORDAXcarMark.txt", "35.0000000,136.0000000\r\n");
  RunWithoutExit(90);
  const std::string copy = F::In(data_);
  const std::string dayTrack = test::ReadBytes(copy + "daytrack.dtb");
  const std::string log = test::ReadBytes(copy + "log.txt");
  EXPECT_EQ(dayTrack.size(), 90 * PathRecord::kFileSize);  // the first fix only sets up
  EXPECT_EQ(test::CrLfLines(log).at(0), "<<MARK>>");
  EXPECT_EQ(test::ReadBytes(copy + "marks.txt"),
            "35.0000000,136.0000000\r\n35.0090000,137.0000000\r\n");
  EXPECT_EQ(test::ReadBytes(copy + "stamp.txt"), "202405180931\r\n");
  // A removal that a kill cut short.
  std::filesystem::create_directory(data_ + ".recovery-removed");
  test::WriteBytes(data_ + ".recovery-removed/log.txt", "written out before\r\n");

  clock_.Set(At(11, 0, 0));
  TripSession next(clock_, sink_, "https://m");
  next.StartUp(program_);
  EXPECT_TRUE(sink_.Errors.empty()) << sink_.Errors.front();
  EXPECT_EQ(test::FileNames(data_), (std::set<std::string>{"ORDAXcarMark.txt", "QZ202405180931.dtb",
                                                           "log202405180931.txt"}));
  EXPECT_EQ(test::ReadBytes(data_ + "QZ202405180931.dtb"), dayTrack);
  EXPECT_EQ(test::ReadBytes(data_ + "log202405180931.txt"), log);
  EXPECT_EQ(next.Marks().MarkRingCount, 2);
  ASSERT_EQ(next.Log().Size(), 1u);
  EXPECT_EQ(next.Log().Lines()[0],
            kRestored + "QZ202405180931.dtb, log202405180931.txt, ORDAXcarMark.txt");

  // This run's own copy, then its exit: the usual files, and no copy.
  next.TimerCycleTimer(kPageGps);
  EXPECT_EQ(TextLines(copy + "log.txt"), next.Log().Lines());
  ASSERT_TRUE(next.SaveFilesAtExit());
  EXPECT_FALSE(test::Exists(copy));
  EXPECT_TRUE(test::Exists(data_ + "log202405181100.txt"));
}

TEST_F(RecoverySessionTest, ACopyThatCannotBeWrittenOutStaysAndThisRunKeepsNone) {
  RunWithoutExit(10);
  const std::string copy = F::In(data_);
  const std::string marks = test::ReadBytes(copy + "marks.txt");
  ASSERT_FALSE(marks.empty());
  std::filesystem::create_directory(data_ + "ORDAXcarMark.txt");

  {
    TripSession blocked(clock_, sink_, "https://m");
    blocked.StartUp(program_);
    EXPECT_TRUE(blocked.Recovery().Blocked());
    EXPECT_FALSE(sink_.Errors.empty());
    blocked.Log().LogEvent("<<TC>>", "", "", "", 0, 0);
    clock_.Set(At(12, 0, 0));
    blocked.TimerCycleTimer(kPageGps);
    blocked.SaveFilesAtExit();
  }
  EXPECT_EQ(test::ReadBytes(copy + "marks.txt"), marks);
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(copy + "log.txt")).at(0), "<<MARK>>");

  std::filesystem::remove(data_ + "ORDAXcarMark.txt");
  sink_.Errors.clear();
  TripSession next(clock_, sink_, "https://m");
  next.StartUp(program_);
  EXPECT_TRUE(sink_.Errors.empty()) << sink_.Errors.front();
  EXPECT_FALSE(test::Exists(copy));
  EXPECT_EQ(test::ReadBytes(data_ + "ORDAXcarMark.txt"), marks);
}

class ScriptedFolder final : public FolderChooser {
 public:
  explicit ScriptedFolder(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::string> ChooseFolder() override { return folder_; }

 private:
  std::string folder_;
};

TEST_F(RecoverySessionTest, TheCopyFollowsTheDataFolderAndADeadOneThereIsWrittenOut) {
  const std::string other = dir_.Sub("other");
  std::filesystem::create_directory(F::In(other));
  test::WriteBytes(F::In(other) + "stamp.txt", "202405170800\r\n");
  test::WriteBytes(F::In(other) + "log.txt", "<<SS>>\r\n");

  TripSession session(clock_, sink_, "https://m");
  session.StartUp(program_);
  for (int t = 0; t < 5; ++t) {
    clock_.Set(At(9, 30, t));
    session.ProcessSentence(testing::Rmc(9 * 3600 + 30 * 60 + t, 35, 137 + t * 1e-4L, 20));
  }
  session.Log().LogEvent("<<TC>>", "", "", "", 0, 0);
  session.TimerCycleTimer(kPageGps);
  ASSERT_TRUE(test::Exists(F::In(data_) + "daytrack.dtb"));

  ScriptedFolder chooser(other);
  ASSERT_TRUE(session.ButtonDataPathClick(chooser));
  EXPECT_TRUE(sink_.Errors.empty()) << sink_.Errors.front();
  // The old folder keeps the files saved on the way out, and no copy.
  EXPECT_EQ(test::FileNames(data_),
            (std::set<std::string>{"ORDAXcarDat.txt", "log202405180930.txt"}));
  EXPECT_EQ(test::ReadBytes(other + "log202405170800.txt"), "<<SS>>\r\n");
  EXPECT_EQ(test::ReadBytes(F::In(other) + "daytrack.dtb"), EncodeDayTrack(session.Track()));
  EXPECT_EQ(TextLines(F::In(other) + "log.txt"),
            (std::vector<std::string>{kRestored + "log202405170800.txt", "<<TC>>"}));

  // Choosing the same folder again leaves this run's copy in place.
  ScriptedFolder same(other);
  ASSERT_TRUE(session.ButtonDataPathClick(same));
  EXPECT_TRUE(test::Exists(F::In(other) + "daytrack.dtb"));
  EXPECT_EQ(session.Log().Size(), 2u);
}

}  // namespace
}  // namespace ordax
