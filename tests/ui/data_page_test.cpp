// The Data page's grid shows the results table; "Clr" asks first; the data
// folder button and the exit write where the session says.
#include <QAbstractItemModel>
#include <QTableView>
#include <filesystem>

#include "results/results_buttons.h"
#include "support/settings_lines.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

using DataPageTest = WindowFixture;

StageResult Stage(Extended seconds) {
  StageResult r;
  r.SsTime = seconds;
  r.SsTrip = 5.6;
  r.SsAve = 80.5;
  r.SsMaxSpd = 120;
  r.SsPathFileName = "SS202405180940.dtb";
  return r;
}

TEST_F(DataPageTest, TheGridShowsTheTableAndClrClearsItOnlyAfterYes) {
  QAbstractItemModel* grid = Find<QTableView>("StringGridSs")->model();
  AddStageRow(session_->Results(), Stage(83.4));
  AddStageRow(session_->Results(), Stage(3580));
  RecomputeTotals(session_->Results());
  SelectPage(kPageData);
  EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), "1:23.4");
  EXPECT_EQ(grid->data(grid->index(1, 2)).toString(), "1:01:03.4");
  EXPECT_EQ(grid->data(grid->index(1, 6)).toString(), "SS202405180940.dtb");
  EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), "No.");

  // A row the refresh adds while the page shows comes up at the next tick.
  AddStageRow(session_->Results(), Stage(60));
  window_->TimerCycleTimer();
  EXPECT_EQ(grid->data(grid->index(2, 0)).toString(), "3");

  Click("ButtonSsDatClr");
  ASSERT_EQ(dialogs_.questions, std::vector<std::string>{"データをクリアしますか?"});
  EXPECT_EQ(session_->Results().RowsInUse(), 3);
  dialogs_.yes = true;
  Click("ButtonSsDatClr");
  EXPECT_EQ(session_->Results().RowsInUse(), 0);
  EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), "");
  EXPECT_TRUE(std::filesystem::exists(dir_.File("ORDAXcarDat.txt")));

  dialogs_.saveFile = dir_.File("results");
  Click("ButtonSsDatSave");
  EXPECT_EQ(dialogs_.saveFolders, std::vector<std::string>{dir_.Path()});
  ASSERT_EQ(dialogs_.saveNames.size(), 1u);
  EXPECT_TRUE(dialogs_.saveNames[0].starts_with("ORDAXcarDat")) << dialogs_.saveNames[0];
  EXPECT_TRUE(dialogs_.saveNames[0].ends_with(".csv")) << dialogs_.saveNames[0];
  EXPECT_TRUE(std::filesystem::exists(dir_.File("results.csv")));
}

TEST_F(DataPageTest, DataFolderButtonShowsTheNewFolderAndTheExitWritesTheSettings) {
  EXPECT_EQ(Caption("PanelDataPath"), dir_.Path());
  ScratchFolder other;
  // A folder chooser gives the folder without the "/".
  dialogs_.folder = other.Path().substr(0, other.Path().size() - 1);
  Click("ButtonDataPath");
  EXPECT_EQ(Caption("PanelDataPath"), other.Path());
  EXPECT_EQ(session_->FileFolders().DataFolder, other.Path());

  Click("PanelHeadUp");  // north-up, stored as "0"
  // The shell's exit writes them (tests/app close the window through it).
  ASSERT_TRUE(session_->SaveFilesAtExit());
  std::vector<std::string> lines;
  std::string error;
  ASSERT_EQ(ReadTextLines(dir_.File("ORDAXcarPrm.txt"), lines, error), ReadResult::Ok) << error;
  EXPECT_EQ(SettingsLineText(lines, "HeadUp"), "0");
  EXPECT_EQ(SettingsLineText(lines, "DataFolder"), other.Path());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(DataPageTest, AMissingDataFolderIsSaidOnTheGpsPage) {
  const std::string stick = dir_.File("stick") + "/";
  std::string error;
  ASSERT_TRUE(WriteTextLines(dir_.File("ORDAXcarPrm.txt"), SettingsLinesWith(stick), error))
      << error;
  Open();
  EXPECT_EQ(Caption("PanelDataPath"), stick + " がありません → " + dir_.Path());
  EXPECT_TRUE(dialogs_.errors.empty());
}

}  // namespace
}  // namespace ordax::test
