#include "session/recovery_copy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "display/pages.h"
#include "engine/engine_fixture.h"
#include "engine/requests.h"
#include "files/day_track_file.h"
#include "files/path_record_codec.h"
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

// The bytes of one day-track record at a position.
std::string Record(long double lat, long double lon) {
  PathRecord r;
  r.Time = At(9, 30, 0);
  r.Lat = lat;
  r.Lon = lon;
  std::string bytes(PathRecord::kFileSize, '\0');
  EncodePathRecord(r, reinterpret_cast<unsigned char*>(bytes.data()));
  return bytes;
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
  // The tick's step, and the copy it handed over written.
  void Step() {
    copy_.Step(sink_);
    copy_.WaitForCopy();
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
  Step();  // nothing recorded yet: no folder
  EXPECT_FALSE(test::Exists(F::In(data_)));

  Sample(3);
  clock_.Set(At(9, 30, 59));
  Step();  // within the minute, no entry
  EXPECT_FALSE(test::Exists(F::In(data_)));
  clock_.Set(At(9, 31, 0));
  Step();
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
  EXPECT_EQ(Copied(F::kStamp), "202405180931\r\n3\r\n");
  EXPECT_FALSE(InCopy(F::kLog));
  EXPECT_FALSE(InCopy(F::kMarks));

  Sample(2);
  clock_.Set(At(9, 31, 20));
  marks_.AddMark(35.5L, 137.25L);
  log_.LogEvent("<<MARK>>", "1", "", "MARK", 35.5L, 137.25L);
  Step();
  EXPECT_EQ(Copied(F::kLog), EncodeTextLines(log_.Lines()));
  EXPECT_EQ(Copied(F::kMarks), "35.5000000,137.2500000\r\n");
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));

  Sample(1);
  clock_.Set(At(9, 32, 10));
  Step();  // a minute after the entry's copy, not after the one before
  EXPECT_EQ(Copied(F::kDayTrack).size(), 5 * PathRecord::kFileSize);
  clock_.Set(At(9, 5, 0));
  Step();  // the clock was set back: a minute may never come
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
  EXPECT_EQ(Copied(F::kStamp), "202405180905\r\n6\r\n");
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
    Step();
  }
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_EQ(sink_.Errors[0], F::In(data_) + ": Not a directory");
  std::filesystem::remove(F::In(data_).substr(0, F::In(data_).size() - 1));
  clock_.Set(At(9, 36, 0));
  Step();
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
}

// Records once copied are not written again: the copy's first byte, changed on
// the disk, stays as it is. Bytes past the records (an append that failed after
// writing part of its records) are written over.
TEST_F(RecoveryCopyTest, TheDayTrackIsAppendedAndAnUnfinishedAppendIsWrittenOver) {
  std::string error;
  ASSERT_TRUE(copy_.Follow(data_, error)) << error;
  Sample(3);
  clock_.Set(At(9, 31, 0));
  Step();
  const std::string path = F::In(data_) + std::string(F::kDayTrack);
  std::string onDisk = test::ReadBytes(path);
  ASSERT_EQ(onDisk.size(), 3 * PathRecord::kFileSize);
  onDisk[0] = 'X';
  test::WriteBytes(path, onDisk + std::string(40, 'j'));

  Sample(2);
  clock_.Set(At(9, 32, 0));
  Step();
  std::string expected = EncodeDayTrack(dayTrack_);
  expected[0] = 'X';
  EXPECT_TRUE(test::ReadBytes(path) == expected);
  EXPECT_EQ(Copied(F::kStamp), "202405180932\r\n5\r\n");
  EXPECT_TRUE(sink_.Errors.empty());
}

// While the receive thread holds FixLock the copy cannot read the day track;
// the tick hands the copy over and goes on, and the copy is written once the
// lock is free.
TEST_F(RecoveryCopyTest, TheTickHandsTheCopyOverWithoutWaitingForIt) {
  std::string error;
  ASSERT_TRUE(copy_.Follow(data_, error)) << error;
  Sample(2);
  std::atomic<bool> held = false, stepped = false, released = false;
  std::thread sentence([&] {
    const FixGuard guard(s_);
    held = true;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!stepped && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    released = true;
  });
  while (!held) std::this_thread::yield();
  clock_.Set(At(9, 31, 0));
  copy_.Step(sink_);
  const bool returnedWhileHeld = !released;
  stepped = true;
  sentence.join();
  EXPECT_TRUE(returnedWhileHeld);
  copy_.WaitForCopy();
  EXPECT_EQ(Copied(F::kDayTrack), EncodeDayTrack(dayTrack_));
}

TEST_F(RecoveryCopyTest, RestoredNamesSkipAnotherRunsFileAndKeepOneWrittenBefore) {
  const std::string copy = F::In(data_);
  std::filesystem::create_directory(copy);
  const std::string record = Record(35, 137);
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

// A copy is written out only when all of it reads: a torn day track is cut at
// its last whole record (said once), records past the stamp's count are an
// append never finished; anything else that does not read keeps the copy, whole
// and aside, writes nothing out, and says where it is.
TEST_F(RecoveryCopyTest, OnlyACopyThatReadsWholeIsWrittenOut) {
  const std::string two = Record(35, 137) + Record(35.001L, 137);
  const std::string goodMarks = "35.0000000,136.0000000\r\n";
  const std::string kept =
      "前回の記録のコピーを読めないため残しました: .recovery-bad-202405181100/";
  const struct {
    const char* what;
    std::string stamp, dayTrack, log, marks;
    std::size_t records;  // written out as the day track; 0: none
    std::vector<std::string> logged;
  } cases[] = {
      {"a torn record without a count",
       "202405180931\r\n",
       two + std::string(60, 'x'),
       "",
       "",
       2,
       {kRestored + "QZ202405180931.dtb",
        "途中で切れた最後の記録を除きました: QZ202405180931.dtb"}},
      {"fewer records than counted",
       "202405180931\r\n3\r\n",
       two + std::string(60, 'x'),
       "<<TC>>\r\n",
       "",
       2,
       {kRestored + "QZ202405180931.dtb, log202405180931.txt",
        "途中で切れた最後の記録を除きました: QZ202405180931.dtb"}},
      {"an append past the count",
       "202405180931\r\n1\r\n",
       two + std::string(60, 'x'),
       "",
       "",
       1,
       {kRestored + "QZ202405180931.dtb"}},
      {"a first append before any stamp",
       "",
       two,
       "",
       "36.5,137.5\r\n",
       0,
       {kRestored + "ORDAXcarMark.txt"}},
      {"garbage for a day track",
       "202405180931\r\n5\r\n",
       std::string(700, 'g'),
       "<<TC>>\r\n",
       "",
       0,
       {kept, "daytrack.dtb: record 0 holds no position on the earth"}},
      {"a record off the globe",
       "202405180931\r\n2\r\n",
       Record(35, 137) + Record(95, 137),
       "",
       "",
       0,
       {kept, "daytrack.dtb: record 1 holds no position on the earth"}},
      {"garbage for marks",
       "202405180931\r\n2\r\n",
       two,
       "",
       "\x81\x40garbage\r\n",
       0,
       {kept, "marks.txt: line 1 is no mark"}},
      {"a mark at no number",
       "202405180931\r\n0\r\n",
       "",
       "",
       "35.5,136.5\r\nabc,136\r\n",
       0,
       {kept, "marks.txt: line 2 is no mark"}},
      {"a log that a power cut left unwritten",
       "202405180931\r\n0\r\n",
       "",
       std::string(512, '\0'),
       "",
       0,
       {kept, "log.txt: not text"}},
      {"a stamp without a count",
       "202405180931\r\nabc\r\n",
       two,
       "",
       "",
       0,
       {kept, "stamp.txt: no count of records"}},
  };
  clock_.Set(At(11, 0, 0));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchFolder dir;
    const std::string data = dir.Sub("data");
    const std::string copy = F::In(data);
    std::filesystem::create_directory(copy);
    const std::pair<std::string_view, const std::string*> parts[] = {{F::kStamp, &c.stamp},
                                                                     {F::kDayTrack, &c.dayTrack},
                                                                     {F::kLog, &c.log},
                                                                     {F::kMarks, &c.marks}};
    for (const auto& [name, bytes] : parts) {
      if (!bytes->empty()) test::WriteBytes(copy + std::string(name), *bytes);
    }
    test::WriteBytes(data + "ORDAXcarMark.txt", goodMarks);
    EventLog log("https://m");
    RecoveryCopy recovery(s_, marks_, log, dayTrack_, clock_);
    std::string error;
    ASSERT_TRUE(recovery.TakeOver(data, error)) << error;
    EXPECT_EQ(log.Lines(), c.logged);
    EXPECT_FALSE(test::Exists(copy));
    const bool setAside = c.logged.front() == kept;
    if (setAside) {
      // Nothing written out, and the copy as it was.
      EXPECT_EQ(test::FileNames(data),
                (std::set<std::string>{".recovery-bad-202405181100", "ORDAXcarMark.txt"}));
      EXPECT_EQ(test::ReadBytes(data + "ORDAXcarMark.txt"), goodMarks);
      for (const auto& [name, bytes] : parts) {
        const std::string aside = data + ".recovery-bad-202405181100/" + std::string(name);
        EXPECT_EQ(test::Exists(aside), !bytes->empty()) << name;
        if (!bytes->empty()) {
          EXPECT_TRUE(test::ReadBytes(aside) == *bytes) << name;
        }
      }
      // This run copies afresh.
      ASSERT_TRUE(recovery.Follow(data, error)) << error;
      EXPECT_FALSE(recovery.Blocked());
    } else if (c.records > 0) {
      EXPECT_TRUE(test::ReadBytes(data + "QZ202405180931.dtb") ==
                  two.substr(0, c.records * PathRecord::kFileSize));
    } else {
      EXPECT_FALSE(test::Exists(data + "QZ202405180931.dtb"));
    }
  }
}

TEST_F(RecoveryCopyTest, ASecondUnreadableCopyInTheSameMinuteIsKeptBesideTheFirst) {
  clock_.Set(At(11, 0, 0));
  for (int k = 0; k < 2; ++k) {
    std::filesystem::create_directory(F::In(data_));
    test::WriteBytes(F::In(data_) + "marks.txt", "bad " + std::to_string(k) + "\r\n");
    std::string error;
    ASSERT_TRUE(copy_.TakeOver(data_, error)) << error;
  }
  EXPECT_EQ(test::ReadBytes(data_ + ".recovery-bad-202405181100/marks.txt"), "bad 0\r\n");
  EXPECT_EQ(test::ReadBytes(data_ + ".recovery-bad-202405181100-2/marks.txt"), "bad 1\r\n");
  EXPECT_EQ(log_.Lines()[0],
            "前回の記録のコピーを読めないため残しました: .recovery-bad-202405181100-2/");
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
  EXPECT_EQ(test::ReadBytes(copy + "stamp.txt"), "202405180931\r\n90\r\n");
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
  next.Recovery().WaitForCopy();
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
  session.Recovery().WaitForCopy();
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
