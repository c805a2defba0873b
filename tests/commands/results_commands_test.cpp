/*
 * Tests the commands on the stage results table: clearing it, exporting it, and correcting a stage
 * time from the grid or from the stage time panel. A correction runs in two halves, one that
 * offers the current time in a form and one that takes the typed text, changes the table and saves
 * it to the data folder. The fixture holds a table and a stage state that agree with each other,
 * so a test can see which of the two a command touches. Scripted prompts stand in for the user's
 * answers.
 */
#include "commands/results_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "edit_rig.h"
#include "results/results_table_file.h"

namespace ordax {
namespace {

using C = ResultsTable;

// Plays both dialogs at once, which lets a test pass the same object for the question and for the
// file choice. As built it refuses: Yes is false and Chosen is empty, which reads as a cancelled
// choice. What it was asked or offered is kept for the test to check.
class ScriptedPrompts final : public Confirmation, public SaveFileChooser {
 public:
  bool AskYesCancel(std::string_view question) override {
    Asked.emplace_back(question);
    return Yes;
  }
  std::optional<std::string> ChooseSaveFile(const std::string& folder, const std::string& name,
                                            std::string_view) override {
    Folder = folder;
    Name = name;
    return Chosen;
  }
  bool Yes = false;
  std::optional<std::string> Chosen;
  std::vector<std::string> Asked;
  std::string Folder, Name;
};

// Two finished stages in the table and the second one's state, a "jrc" stage
// started at 10:00 and timed 5:10.3.
class ResultsCommandTest : public test::EditRig {
 protected:
  ResultsCommandTest() {
    AddStageRow(Results, {600, 10, 60, 90, "SS1.dtb"});
    // 5.2 km in 310.3 s is 60.3 km/h, and the running total becomes 600 + 310.3 = 910.3 s.
    AddStageRow(Results, {310.3L, 5.2L, 60.3L, 90, "SS2.dtb"});
    RecomputeTotals(Results);
    State.SsStartTime = 36000;
    State.SsTime = 310.3L;
    State.SsFinTime = 36310.3L;
    State.SsTrip = 5.2L;
    // The finish at 36310.3 is 10:05:10.3, and the liaison starts at the next full minute, 10:06
    // or 36360.
    State.TcStartHour = 10, State.TcStartMin = 6, State.TcStartTime = 36360;
  }
  std::string File() { return test::ReadBytes(dir_ / "ORDAXcarDat.txt"); }
  // A data folder that is gone: every save fails with the system's text.
  void LoseTheDataFolder() { Files.DataFolder = dir_ / "gone/"; }
  void ExpectOneSystemError() {
    // A failed ASSERT leaves this helper but not the calling test. The list is emptied at the end,
    // so a test can call the helper again after its next save.
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_NE(Errors.Shown[0].find("No such file or directory"), std::string::npos)
        << Errors.Shown[0];
    Errors.Shown.clear();
  }
  ScriptedPrompts prompts_;
};

TEST_F(ResultsCommandTest, ClearAsksAndOnlyAYesEmptiesTableAndFile) {
  EXPECT_FALSE(ButtonSsDatClrClick(Ctx, prompts_));
  EXPECT_EQ(prompts_.Asked, std::vector<std::string>{"データをクリアしますか?"});
  EXPECT_EQ(Results.RowsInUse(), 2);
  EXPECT_FALSE(test::Exists(dir_ / "ORDAXcarDat.txt"));

  prompts_.Yes = true;
  EXPECT_TRUE(ButtonSsDatClrClick(Ctx, prompts_));
  EXPECT_EQ(Results.RowsInUse(), 0);
  // Row 0 is the header and survives the clearing, which is why the saved file still has one line.
  EXPECT_EQ(Results.Cell(C::kNo, 0), "No.");
  EXPECT_EQ(File(), "No.,Time,Total,Dist,AVE,MAX,Note\r\n");
  EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(ResultsCommandTest, SaveExportsIntoTheChosenCsvFromTheDataFolder) {
  // Nothing is chosen yet, so this is a cancelled export, but the chooser has already been given
  // its folder and suggested name.
  EXPECT_FALSE(ButtonSsDatSaveClick(Ctx, prompts_, prompts_));
  EXPECT_EQ(prompts_.Folder, dir_.Path());
  EXPECT_EQ(prompts_.Name.substr(0, 11), "ORDAXcarDat");  // the PC clock's minute after it
  prompts_.Chosen = dir_ / "day2";
  EXPECT_TRUE(ButtonSsDatSaveClick(Ctx, prompts_, prompts_));
  // The chosen name had no extension and gets .csv. Three lines are the header and two stages.
  EXPECT_EQ(test::CrLfLines(test::ReadBytes(dir_ / "day2.csv")).size(), 3u);
}

TEST_F(ResultsCommandTest, GridCorrectionOffersTheRowWithoutColonsAndSavesEveryClose) {
  // Row 3 lies past the two stages and row 0 is the header; neither can be corrected.
  EXPECT_EQ(BeginStringGridSsDblClick(Ctx, 3), std::nullopt);
  EXPECT_EQ(BeginStringGridSsDblClick(Ctx, 0), std::nullopt);
  const std::optional<KeypadForm> form = BeginStringGridSsDblClick(Ctx, 2);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->Label1, "SS Time");
  EXPECT_EQ(form->Label2, "(HN)NSS.S");
  ASSERT_EQ(form->Fields.size(), 1u);
  EXPECT_EQ(form->Text("Edit"), "510.3");

  // Read from the right as seconds, minutes and hours, 12345.6 is 1:23:45.6. With the 10:00 of the
  // first stage the total becomes 1:33:45.6. The average stays at 60.3: a grid correction does not
  // recompute it.
  EndStringGridSsDblClick(Ctx, 2, Typed(*form, "12345.6"));
  EXPECT_EQ(Results.Cell(C::kTime, 2), "1:23:45.6");
  EXPECT_EQ(Results.Cell(C::kTotal, 2), "1:33:45.6");
  EXPECT_EQ(test::CrLfLines(File())[2], "2,1:23:45.6,1:33:45.6,5.20,60.3,90.0,SS2.dtb");
  // An invalid time leaves the cell and still saves.
  std::filesystem::remove(dir_ / "ORDAXcarDat.txt");
  // 8.5 lacks the minute digit and the two-digit seconds of the format. The file was removed
  // first, so finding it again proves the save.
  EndStringGridSsDblClick(Ctx, 2, Typed(*form, "8.5"));
  EXPECT_EQ(Results.Cell(C::kTime, 2), "1:23:45.6");
  EXPECT_TRUE(test::Exists(dir_ / "ORDAXcarDat.txt"));
  EXPECT_TRUE(Errors.Shown.empty());
  // The grid knows nothing of the stage.
  EXPECT_EQ(State.SsTime, 310.3L);
}

// Each refused case breaks one condition: no receiver, stage armed, stage running, or no stage
// time to correct.
TEST_F(ResultsCommandTest, PanelCorrectionActsOnlyAfterAFinishedStage) {
  struct Case {
    bool connected;
    Integer phase;
    Extended time;
  } const refused[] = {{false, 0, 310.3L}, {true, 1, 310.3L}, {true, 2, 310.3L}, {true, 0, 0}};
  for (const Case& c : refused) {
    State.GpsConnected = c.connected;
    State.SsPhase = c.phase;
    State.SsTime = c.time;
    EXPECT_EQ(BeginPanelSStmDblClick(Ctx), std::nullopt) << c.connected << c.phase;
  }
  EXPECT_TRUE(Changed().empty());
  State.GpsConnected = true, State.SsPhase = 0, State.SsTime = 310.3L;
  const std::optional<KeypadForm> form = BeginPanelSStmDblClick(Ctx);
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->Label1, "SS Time");
  EXPECT_EQ(form->Label2, "(HN)NSS.S");
  EXPECT_EQ(form->Text("Edit"), "510.3");

  // 6:02.0 moves the derived TC start from 10:06 to 10:07.
  EndPanelSStmDblClick(Ctx, Typed(*form, "602.0"));
  // 36000 + 362 is 10:06:02, hence the later liaison minute. Unlike the grid, the panel also
  // recomputes the average: 5.2 km in 362 s is 51.7 km/h.
  EXPECT_EQ(State.SsTime, 362);
  EXPECT_EQ(State.TcStartMin, 7);
  EXPECT_EQ(Results.Cell(C::kTime, 2), "6:02.0");
  EXPECT_EQ(Results.Cell(C::kAve, 2), "51.7");
  EXPECT_EQ(test::CrLfLines(File())[2], "2,6:02.0,16:02.0,5.20,51.7,90.0,SS2.dtb");

  // No number: the stage time survives, nothing is written.
  std::filesystem::remove(dir_ / "ORDAXcarDat.txt");
  // The colon makes the text unreadable as a number. Here the panel skips the save too, where the
  // grid saved even after refusing a time.
  EndPanelSStmDblClick(Ctx, Typed(*form, "6:02"));
  EXPECT_EQ(State.SsTime, 362);
  EXPECT_EQ(Results.Cell(C::kTime, 2), "6:02.0");
  EXPECT_FALSE(test::Exists(dir_ / "ORDAXcarDat.txt"));
  EXPECT_TRUE(Errors.Shown.empty());
}

// The file cannot be written: the system's text is shown and the table stays
// as the user left it, cleared or corrected.
TEST_F(ResultsCommandTest, AFailedSaveShowsTheSystemTextAndKeepsTheChange) {
  LoseTheDataFolder();
  const std::optional<KeypadForm> row = BeginStringGridSsDblClick(Ctx, 1);
  ASSERT_TRUE(row.has_value());
  EndStringGridSsDblClick(Ctx, 1, Typed(*row, "945.1"));
  ExpectOneSystemError();
  EXPECT_EQ(Results.Cell(C::kTime, 1), "9:45.1");
  // Correcting row 1 also moves the total of row 2: 585.1 + 310.3 = 895.4 s, or 14:55.4.
  EXPECT_EQ(Results.Cell(C::kTotal, 2), "14:55.4");

  State.GpsConnected = true;
  const std::optional<KeypadForm> panel = BeginPanelSStmDblClick(Ctx);
  ASSERT_TRUE(panel.has_value());
  EndPanelSStmDblClick(Ctx, Typed(*panel, "550.1"));
  ExpectOneSystemError();
  EXPECT_EQ(State.SsTime, 350.1L);
  EXPECT_EQ(Results.Cell(C::kTime, 2), "5:50.1");

  prompts_.Yes = true;
  EXPECT_TRUE(ButtonSsDatClrClick(Ctx, prompts_));
  ExpectOneSystemError();
  EXPECT_EQ(Results.RowsInUse(), 0);
  // A failed save must not create the folder it could not find.
  EXPECT_FALSE(test::Exists(dir_ / "gone"));
}

// The replay without a data folder: the table changes, and no file appears in
// whatever folder the program was started from.
TEST_F(ResultsCommandTest, WithoutADataFolderNothingIsWritten) {
  Files.DataFolder.clear();
  const std::string here = std::filesystem::current_path().string();
  // A write with a bare file name would land in the working directory, so the test moves into the
  // empty scratch folder to catch one.
  ASSERT_EQ(::chdir(dir_.Path().c_str()), 0);
  const std::optional<KeypadForm> row = BeginStringGridSsDblClick(Ctx, 1);
  ASSERT_TRUE(row.has_value());
  EndStringGridSsDblClick(Ctx, 1, Typed(*row, "945.1"));
  prompts_.Yes = true;
  EXPECT_TRUE(ButtonSsDatClrClick(Ctx, prompts_));
  const std::set<std::string> left = test::FileNames(dir_.Path());
  // Back to the old directory before the checks, so that later tests do not run from a folder that
  // is about to be removed.
  ASSERT_EQ(::chdir(here.c_str()), 0);
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(Results.RowsInUse(), 0);
  EXPECT_TRUE(Errors.Shown.empty());
}

}  // namespace
}  // namespace ordax
