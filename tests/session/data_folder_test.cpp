/*
 * Runs start-up, a change of data folder and exit against real scratch folders. Start-up reads the
 * settings from the program folder and then the results, marks and waypoints from the data folder
 * they name. A folder change first saves the day into the old folder and then loads the new one,
 * while settings are written only at exit. The tests compare the objects in memory, the files in
 * each folder and the messages in the sink. What matters most is that a refused or failed change
 * leaves the current folder and its data as they were.
 */
#include "session/data_folder.h"

#include <gtest/gtest.h>

#include "files/text_file.h"
#include "results/results_table_file.h"
#include "session/startup_exit_files.h"
#include "support/file_test_support.h"
#include "support/settings_lines.h"

namespace ordax {
namespace {

using C = ResultsTable;

class ScriptedFolder final : public FolderChooser {
 public:
  // With no Answer set, the empty result stands for a cancelled dialog.
  std::optional<std::string> ChooseFolder() override {
    ++Asked;
    return Answer;
  }
  std::optional<std::string> Answer;
  int Asked = 0;
};

// One run of the program: its objects, a program folder and a data folder.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest()
      : program_(dir_.Sub("program")),
        oldData_(dir_.Sub("old")),
        newData_(dir_.Sub("new")),
        clock_(EncodeDateTime({2011, 5, 14, 17, 30, 0, 0})),
        log_("https://m") {}

  // ASSERT_TRUE leaves only this helper, so after a failed write the calling test goes on, already
  // marked as failed.
  void WriteText(const std::string& path, const std::vector<std::string>& lines) {
    std::string error;
    ASSERT_TRUE(WriteTextLines(path, lines, error)) << error;
  }
  // No default folder is passed here, so without a settings file the data folder is the program
  // folder. Tests that need another one set DataFolder afterwards.
  void StartUp() {
    LoadFilesAtStartup(program_, folders_, settings_, s_, results_, marks_, wayPoints_, recovery_,
                       sink_);
  }

  // The scratch folder must come first, since the constructor makes the three subfolders in it.
  test::ScratchFolder dir_;
  std::string program_, oldData_, newData_;
  // The clock's 2011-05-14 17:30 gives the 201105141730 in the names of the log and day track
  // files.
  ManualClock clock_;
  Folders folders_;
  Settings settings_;
  RallyState s_;
  ResultsTable results_;
  MarkRing marks_;
  WayPoints wayPoints_;
  EventLog log_;
  DayTrack dayTrack_;
  // The recovery copy is built from the members above and must stay declared after them.
  RecoveryCopy recovery_{s_, marks_, log_, dayTrack_, clock_};
  ScriptedFolder chooser_;
  test::RecordingSink sink_;
};

TEST_F(DataFolderTest, StartUpLoadsSettingsThenTheDataFolderFiles) {
  test::WriteSettingsFile(program_, oldData_,
                          {{"FiaRules", "1"},
                           {"HeadUp", "0"},
                           {"TotalTrip1", "10.5"},
                           {"TotalTrip2", "2"},
                           {"MapK", "1.01"}});
  WriteText(oldData_ + "ORDAXcarDat.txt",
            {"No.,Time,Total,Dist,AVE,MAX,Note", "1,1:23.4,x,1.00,50.0,60.0,a.dtb"});
  WriteText(oldData_ + "ORDAXcarMark.txt", {"35.1,136.1", "35.2,136.2"});
  WriteText(oldData_ + "ORDAXcarWayPnt.txt", {"35.3,136.3,峠"});
  StartUp();
  EXPECT_EQ(folders_.ProgramFolder, program_);
  EXPECT_EQ(folders_.DataFolder, oldData_);
  EXPECT_TRUE(s_.FiaRules);
  EXPECT_EQ(s_.TotalTrip1, 10.5L);
  EXPECT_EQ(results_.Cell(C::kNo, 0), "No.");
  EXPECT_EQ(results_.Cell(C::kTotal, 1), "x");  // as loaded; totals follow the next change
  // Two marks were read, so the next one goes into slot 2.
  EXPECT_EQ(marks_.MarkRingCount, 2);
  EXPECT_EQ(marks_.MarkRingNext, 2);
  EXPECT_EQ(wayPoints_.WayPntName[0], "峠");
  EXPECT_TRUE(sink_.Errors.empty());
}

// Installed, the first start has no settings file: the day goes to the
// default folder, and the one the settings file names wins after that.
TEST_F(DataFolderTest, TheDefaultDataFolderHoldsTheDayUntilTheSettingsNameAnother) {
  // The last argument is the default data folder, which applies when the settings name none.
  LoadFilesAtStartup(program_, folders_, settings_, s_, results_, marks_, wayPoints_, recovery_,
                     sink_, newData_);
  EXPECT_EQ(folders_.ProgramFolder, program_);
  EXPECT_EQ(folders_.DataFolder, newData_);
  marks_.AddMark(35.1L, 136.1L);
  log_.LogEvent("<<MARK>>", "", "", "", 0, 0);
  ASSERT_TRUE(
      SaveFilesAtExit(folders_, settings_, s_, marks_, log_, dayTrack_, recovery_, clock_, sink_));
  // The settings stay in the program folder, and the day's files go to the default folder. The day
  // track is empty, so no QZ file appears.
  EXPECT_EQ(test::FileNames(program_), std::set<std::string>{"ORDAXcarPrm.txt"});
  EXPECT_EQ(test::FileNames(newData_),
            (std::set<std::string>{"ORDAXcarMark.txt", "log201105141730.txt"}));

  // The next start reads the folder back from the settings file; a settings
  // file naming another folder wins over the default.
  for (const std::string& named : {newData_, oldData_}) {
    // The first pass reads the settings the exit has just written; the second replaces them with a
    // file naming the old folder. The default stays the same in both, so only the settings can
    // explain the second result.
    if (named == oldData_) {
      test::WriteSettingsFile(program_, oldData_, {{"HeadUp", "0"}});
    }
    Folders again;
    LoadFilesAtStartup(program_, again, settings_, s_, results_, marks_, wayPoints_, recovery_,
                       sink_, newData_);
    EXPECT_EQ(again.DataFolder, named);
  }
  EXPECT_TRUE(sink_.Errors.empty());
}

// Temporary files carry the process id of their writer. Those of an ended process are removed, but
// one with a running process's id may still be in use and must stay. Start-up sweeps the program
// folder and the data folder; the new folder is swept when it is chosen.
TEST_F(DataFolderTest, StartUpAndAFolderChangeRemoveLeftoversOfEndedRuns) {
  test::WriteSettingsFile(program_, oldData_,
                          {{"FiaRules", "1"},
                           {"HeadUp", "0"},
                           {"TotalTrip1", "10.5"},
                           {"TotalTrip2", "2"},
                           {"MapK", "1.01"}});
  // The id must belong to a process that has really ended, or the sweep would rightly keep its
  // file.
  const std::string dead = std::to_string(test::EndedProcessId());
  const std::string own = std::to_string(::getpid());
  for (const std::string& folder : {program_, oldData_, newData_}) {
    test::WriteBytes(folder + ".ORDAXcarPrm.txt." + dead + "-0123abcd.tmp", "half");
    test::WriteBytes(folder + ".ORDAXcarDat.txt." + own + "-0123abcd.tmp", "being written");
  }
  const std::set<std::string> kept = {".ORDAXcarDat.txt." + own + "-0123abcd.tmp"};
  StartUp();
  EXPECT_TRUE(sink_.Errors.empty());
  EXPECT_EQ(test::FileNames(oldData_), kept);
  std::set<std::string> programFiles = kept;
  programFiles.insert("ORDAXcarPrm.txt");
  EXPECT_EQ(test::FileNames(program_), programFiles);

  chooser_.Answer = newData_;
  ASSERT_TRUE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                  recovery_, clock_, sink_));
  EXPECT_EQ(test::FileNames(newData_), kept);
}

TEST_F(DataFolderTest, CancelChangesNothingAndWritesNothing) {
  StartUp();
  // The folder is set directly, without loading anything from it, so whatever turns up there later
  // was written by the click.
  folders_.DataFolder = oldData_;
  marks_.AddMark(1, 2);
  log_.LogEvent("<<MARK>>", "", "", "", 0, 0);
  EXPECT_FALSE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                   recovery_, clock_, sink_));
  EXPECT_EQ(chooser_.Asked, 1);
  EXPECT_EQ(folders_.DataFolder, oldData_);
  EXPECT_EQ(marks_.MarkRingCount, 1);
  EXPECT_TRUE(test::FileNames(oldData_).empty());
  EXPECT_TRUE(test::FileNames(program_).empty());
}

TEST_F(DataFolderTest, ChangeSavesIntoTheOldFolderAndLoadsTheNew) {
  StartUp();
  // The old folder gets a row, a mark and a log entry to save, and the new one different contents
  // to load, so that a mix-up of the two would show.
  folders_.DataFolder = oldData_;
  AddStageRow(results_, {83.4L, 1, 50, 60, "SS1.dtb"});
  RecomputeTotals(results_);
  marks_.AddMark(35.5L, 136.25L);
  log_.LogEvent("<<SS FIN>>", "ss1", "", "", 0, 0);
  WriteText(newData_ + "ORDAXcarDat.txt",
            {"No.,Time,Total,Dist,AVE,MAX,Note", "1,2:00.0,2:00.0,,,,"});
  WriteText(newData_ + "ORDAXcarMark.txt", {"1,1", "2,2", "3,3"});
  WriteText(newData_ + "ORDAXcarWayPnt.txt", {"4,4,four"});

  chooser_.Answer = newData_.substr(0, newData_.size() - 1);  // without the trailing "/"
  ASSERT_TRUE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                  recovery_, clock_, sink_));
  EXPECT_EQ(folders_.DataFolder, newData_);
  // The day track takes no part in a folder change, so no QZ file is among those saved.
  EXPECT_EQ(test::FileNames(oldData_),
            (std::set<std::string>{"ORDAXcarDat.txt", "ORDAXcarMark.txt", "log201105141730.txt"}));
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(oldData_ + "ORDAXcarDat.txt"))[1],
            "1,1:23.4,1:23.4,1.00,50.0,60.0,SS1.dtb");
  EXPECT_EQ(test::ReadBytes(oldData_ + "ORDAXcarMark.txt"), "35.5000000,136.2500000\r\n");
  EXPECT_EQ(test::ReadBytes(oldData_ + "log201105141730.txt"), "<<SS FIN>>\r\nss1\r\n");
  // Saving the log does not empty it: the two lines stay in memory for the rest of the run.
  EXPECT_EQ(log_.Size(), 2u);

  EXPECT_EQ(results_.Cell(C::kTime, 1), "2:00.0");
  // An empty field of the file loads as a single blank, not as an empty cell.
  EXPECT_EQ(results_.Cell(C::kDist, 1), " ");
  EXPECT_EQ(results_.Cell(C::kNo, 0), "No.");
  EXPECT_EQ(marks_.MarkRingCount, 3);
  EXPECT_EQ(marks_.MarkRingLat[2], 3);
  EXPECT_EQ(wayPoints_.WayPntCount, 1);
  EXPECT_EQ(wayPoints_.WayPntName[0], "four");
  EXPECT_TRUE(test::FileNames(program_).empty());  // settings wait for the exit
}

TEST_F(DataFolderTest, NewFolderWithoutFilesEmptiesTableMarksAndWaypoints) {
  WriteText(oldData_ + "ORDAXcarWayPnt.txt", {"4,4,four"});
  StartUp();
  folders_.DataFolder = oldData_;
  // StartUp read the program folder, so the old folder's waypoint has to be loaded here. Without
  // it, the zero waypoint count below would prove nothing.
  LoadDataFolderFiles(oldData_, s_, results_, marks_, wayPoints_, recovery_, sink_);
  AddStageRow(results_, {83.4L, 1, 50, 60, ""});
  chooser_.Answer = newData_;
  ASSERT_TRUE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                  recovery_, clock_, sink_));
  // A missing file must empty its list. Otherwise the old folder's data would stay in memory and
  // be saved into the new folder later.
  EXPECT_EQ(results_.RowsInUse(), 0);
  EXPECT_EQ(marks_.MarkRingCount, 0);
  EXPECT_EQ(wayPoints_.WayPntCount, 0);
  // The old folder got no marks file and no log: there were none.
  EXPECT_EQ(test::FileNames(oldData_),
            (std::set<std::string>{"ORDAXcarDat.txt", "ORDAXcarWayPnt.txt"}));
}

TEST_F(DataFolderTest, OldFolderThatCannotBeWrittenKeepsItCurrent) {
  StartUp();
  // This folder is never created, so the first save into it fails.
  folders_.DataFolder = dir_ / "vanished/";
  marks_.AddMark(1, 2);
  chooser_.Answer = newData_;
  EXPECT_FALSE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                   recovery_, clock_, sink_));
  EXPECT_EQ(folders_.DataFolder, dir_ / "vanished/");
  // One message, not one per file: the change stops at the results file, which is written first.
  // Nothing is loaded from the new folder, and the mark that could not be saved stays in memory.
  ASSERT_EQ(sink_.Errors.size(), 1u);
  EXPECT_EQ(sink_.Errors[0], dir_ / "vanished/ORDAXcarDat.txt: No such file or directory");
  EXPECT_EQ(marks_.MarkRingCount, 1);
}

TEST_F(DataFolderTest, ExitWritesSettingsMarksLogAndDayTrack) {
  test::WriteSettingsFile(program_, oldData_);
  WriteText(oldData_ + "ORDAXcarMark.txt", {"9,9"});
  StartUp();
  // An empty ring does not overwrite the marks file, so the mark of an earlier run survives the
  // exit.
  marks_ = MarkRing{};  // no marks this run: the old file stays
  log_.LogEvent("<<TC>>", "", "", "", 0, 0);
  dayTrack_.DayTrackCount = 2;
  s_.TotalTrip1 = 123.4564L;
  ASSERT_TRUE(
      SaveFilesAtExit(folders_, settings_, s_, marks_, log_, dayTrack_, recovery_, clock_, sink_));
  // Trips are written with three decimals, so 123.4564 becomes 123.456.
  EXPECT_EQ(test::SettingsLineText(test::CrLfLines(test::ReadBytes(program_ + "ORDAXcarPrm.txt")),
                                   "TotalTrip1"),
            "123.456");
  EXPECT_EQ(
      test::FileNames(oldData_),
      (std::set<std::string>{"ORDAXcarMark.txt", "log201105141730.txt", "QZ201105141730.dtb"}));
  EXPECT_EQ(test::ReadBytes(oldData_ + "ORDAXcarMark.txt"), "9,9\r\n");
  EXPECT_EQ(test::ReadBytes(oldData_ + "QZ201105141730.dtb").size(), 256u);
}

TEST_F(DataFolderTest, ExitGoesOnPastAFileThatCannotBeWritten) {
  StartUp();
  // A directory with the settings file's name blocks the write, and the file inside keeps it from
  // being empty. It is made after StartUp, so that only the exit meets it.
  std::filesystem::create_directory(program_ + "ORDAXcarPrm.txt");
  test::WriteBytes(program_ + "ORDAXcarPrm.txt/x", "in the way");
  marks_.AddMark(1, 2);
  dayTrack_.DayTrackCount = 1;
  // The result is false after one failure, yet the marks and the day track are still written, so
  // one bad file does not cost the rest of the day.
  EXPECT_FALSE(
      SaveFilesAtExit(folders_, settings_, s_, marks_, log_, dayTrack_, recovery_, clock_, sink_));
  EXPECT_EQ(sink_.Errors.size(), 1u);
  EXPECT_TRUE(test::Exists(program_ + "ORDAXcarMark.txt"));
  EXPECT_TRUE(test::Exists(program_ + "QZ201105141730.dtb"));
}

// A NUL in the settings' data folder line: every path made from it would end
// at the NUL in the system calls, so the start-up's sweep of a finished copy
// removed the data folder's files, and the exit wrote the day's files over one
// plain file there. The line reads as missing instead, and the window says so.
TEST_F(DataFolderTest, ANulInTheDataFolderLineLeavesThatFolderAlone) {
  // The NUL is added as a one-character string, because a literal holding it would end there when
  // joined.
  test::WriteBytes(program_ + "ORDAXcarPrm.txt",
                   test::SettingsFileBytes(oldData_ + std::string(1, '\0') + "x"));
  WriteText(oldData_ + "ORDAXcarDat.txt", {"No.,Time,Total,Dist,AVE,MAX,Note"});
  StartUp();
  ASSERT_EQ(sink_.Errors, std::vector<std::string>{RefusedSettingsText({8})});
  EXPECT_EQ(folders_.DataFolder, program_);
  EXPECT_EQ(test::FileNames(oldData_), std::set<std::string>{"ORDAXcarDat.txt"});

  marks_.AddMark(1, 2);
  log_.LogEvent("<<TC>>", "", "", "", 0, 0);
  dayTrack_.DayTrackCount = 1;
  ASSERT_TRUE(
      SaveFilesAtExit(folders_, settings_, s_, marks_, log_, dayTrack_, recovery_, clock_, sink_));
  EXPECT_EQ(test::FileNames(oldData_), std::set<std::string>{"ORDAXcarDat.txt"});
  EXPECT_TRUE(test::Exists(program_ + "QZ201105141730.dtb"));
  // The refused name is not kept: the exit writes the program folder in its place. A folder that
  // is merely missing keeps its line.
  EXPECT_EQ(test::SettingsLineText(test::CrLfLines(test::ReadBytes(program_ + "ORDAXcarPrm.txt")),
                                   "DataFolder"),
            program_);
}

// The folder the settings name is missing (a USB stick not plugged in): the
// run uses the program folder, says so on the GPS page, and the settings keep
// the name for the next start, until another folder is chosen.
TEST_F(DataFolderTest, AMissingDataFolderIsSaidAndKeptUntilAnotherIsChosen) {
  const std::string stick = dir_ / "stick/";
  test::WriteSettingsFile(program_, stick);
  StartUp();
  EXPECT_TRUE(sink_.Errors.empty());
  EXPECT_EQ(folders_.DataFolder, program_);
  // The caption shows both the missing folder and the one used instead.
  EXPECT_EQ(DataPathCaption(folders_), stick + " がありません → " + program_);
  std::string error;
  // Saving must write the name that was asked for, not the folder in use, or one start without the
  // stick would lose it.
  ASSERT_TRUE(SaveSettingsFile(folders_, settings_, s_, error)) << error;
  EXPECT_EQ(test::SettingsLineText(test::CrLfLines(test::ReadBytes(program_ + "ORDAXcarPrm.txt")),
                                   "DataFolder"),
            stick);

  chooser_.Answer = newData_;
  ASSERT_TRUE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                  recovery_, clock_, sink_));
  // Choosing a folder drops the remembered name, so both the caption and the saved line show the
  // new one.
  EXPECT_EQ(DataPathCaption(folders_), newData_);
  ASSERT_TRUE(SaveSettingsFile(folders_, settings_, s_, error)) << error;
  EXPECT_EQ(test::SettingsLineText(test::CrLfLines(test::ReadBytes(program_ + "ORDAXcarPrm.txt")),
                                   "DataFolder"),
            newData_);
}

// A folder name with a line break would split the settings file's line 8 in
// two at the next exit: the chooser's answer is refused with a message.
TEST_F(DataFolderTest, AChosenFolderWithALineBreakIsRefused) {
  StartUp();
  folders_.DataFolder = oldData_;
  marks_.AddMark(1, 2);
  // The folder really exists, so only its name can be the reason for the refusal.
  const std::string broken = dir_.Sub("a\nb");
  chooser_.Answer = broken;
  EXPECT_FALSE(ButtonDataPathClick(chooser_, folders_, s_, results_, marks_, wayPoints_, log_,
                                   recovery_, clock_, sink_));
  EXPECT_EQ(folders_.DataFolder, oldData_);
  // The break appears as a backslash and an n, which keeps the message on one line.
  EXPECT_EQ(sink_.Errors,
            std::vector<std::string>{std::string(kUnusableFolderText) + dir_.Path() + "a\\nb/"});
  // The name is checked before the save, so the old folder gets no files either.
  EXPECT_TRUE(test::FileNames(oldData_).empty());
  EXPECT_TRUE(test::FileNames(broken).empty());
}

}  // namespace
}  // namespace ordax
