// The shell around the window, on Qt's offscreen platform: the close refused
// while the companion is up, the question with TimerCycle stopped, Cancel, a
// close that comes during a refresh tick, the exit in its order through a file
// that fails, and the exit by a termination signal.
#include "app/car_shell.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "gps/qt_pump.h"
#include "platform/code_page.h"
#include "regularity/average_table.h"
#include "session/startup_exit_files.h"
#include "support/scratch_folder.h"
#include "ui/view_applier.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Answers set by the test; each question also notes whether TimerCycle ran.
class ShellDialogs final : public WindowDialogs {
 public:
  void ShowError(std::string_view text) override { errors.emplace_back(text); }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  std::optional<std::string> ChooseFolder() override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const std::string&, const std::string&,
                                            std::string_view) override {
    return std::nullopt;
  }
  bool AskYesCancel(std::string_view question) override {
    questions.emplace_back(question);
    if (onAsk) onAsk();
    return yes;
  }
  void OpenUrl(const std::string&) override {}

  bool yes = false;
  std::function<void()> onAsk;
  std::vector<std::string> errors, notices, questions;
};

// What the exit had done by the time it stopped the feed.
class FeedProbe final : public FeedControl {
 public:
  void Start(RallyState& state) override { started = &state; }
  void Stop() override {
    ++stops;
    if (onStop) onStop();
  }
  std::string Notice() const override { return notice; }
  RallyState* started = nullptr;
  std::string notice;
  int stops = 0;
  std::function<void()> onStop;
};

// No receiver: no device is looked for.
PortScan NoPorts() {
  return PortScan{{}, {}, {}, {}};
}

class CarShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_ = std::make_unique<CarShell>(clock_, dialogs_, feed_, [this] { return companion_; });
    window_ = &shell_->FormCreate(dir_.Path(), "https://maps.example", {}, NoPorts());
  }

  // Something for each of the data folder's exit files to hold.
  void DriveADay() {
    TripSession& session = shell_->Session();
    session.Log().LogEvent("<<TC>>", "09:00", "", "", 0, 0);
    RegRow row;
    EXPECT_EQ(AverageTable::ReadRow({}, "0.00", "40.00", row), "");
    EXPECT_TRUE(session.Regularity().Table().Assign(std::span<const RegRow>(&row, 1)));
    const FixGuard guard(session.State());
    session.Marks().AddMark(35.5, 137.25);
    session.Track().DayTrackCount = 1;
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  bool Closed() const { return feed_.stops > 0; }

  ScratchFolder dir_;
  ManualClock clock_{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  ShellDialogs dialogs_;
  FeedProbe feed_;
  bool companion_ = false;
  std::unique_ptr<CarShell> shell_;
  FormMain* window_ = nullptr;
};

const std::set<std::string> kExitFiles = {"ORDAXcarPrm.txt", "ORDAXcarMark.txt",
                                          "log202405180900.txt", "QZ202405180900.dtb",
                                          "ORDAXcarReg.txt"};

TEST_F(CarShellTest, StartUpLoadsTheFolderAndStartsTheFeedOnTheState) {
  EXPECT_EQ(feed_.started, &shell_->Session().State());
  EXPECT_EQ(shell_->Session().FileFolders().ProgramFolder, dir_.Path());
  EXPECT_TRUE(window_->TimerCycle().isActive());
  EXPECT_TRUE(shell_->TimerChkActv().isActive());
  EXPECT_EQ(shell_->TimerChkActv().interval(), 1000);
}

// The view of the whole program, the GPS link's buttons included: every name
// is a widget of the window, which shows what the view holds.
TEST_F(CarShellTest, EveryControlOfTheViewIsAWidgetShowingIt) {
  const ViewSet& view = shell_->Session().View();
  ASSERT_GT(view.Size(), 60u);
  for (std::size_t k = 0; k < view.Size(); ++k) {
    const auto id = static_cast<ViewSet::Id>(k);
    SCOPED_TRACE(view.Name(id));
    const QWidget* w = window_->findChild<QWidget*>(QString::fromStdString(view.Name(id)));
    ASSERT_NE(w, nullptr);
    const ControlView shows = ViewOfWidget(*w);
    EXPECT_EQ(shows.Caption, view[id].Caption);
    EXPECT_EQ(shows.Color, view[id].Color);
    EXPECT_EQ(shows.Visible, view[id].Visible);
    EXPECT_EQ(shows.Enabled, view[id].Enabled);
    EXPECT_EQ(shows.Down, view[id].Down);
    EXPECT_EQ(shows.BevelOuter, view[id].BevelOuter);
    if (view[id].Background) {
      EXPECT_EQ(shows.Background, view[id].Background);
    }
  }
}

// Problems met before the window (the lock, the feed) come up over it once it
// runs, in order, one notice each.
TEST(CarShellNoticeTest, StartNoticesComeUpOnceTheWindowRuns) {
  ScratchFolder dir;
  ManualClock clock{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  ShellDialogs dialogs;
  FeedProbe feed;
  feed.notice = "the feed's";
  CarShell shell(clock, dialogs, feed, [] { return false; });
  shell.AddStartNotice(std::string(CarShell::kNoInstanceLock) + "why");
  shell.FormCreate(dir.Path(), "https://maps.example", {}, NoPorts());
  EXPECT_TRUE(dialogs.notices.empty());
  PumpFor(50ms);
  EXPECT_EQ(dialogs.notices, (std::vector<std::string>{
                                 std::string(CarShell::kNoInstanceLock) + "why", "the feed's"}));
  PumpFor(50ms);
  EXPECT_EQ(dialogs.notices.size(), 2u);
}

TEST_F(CarShellTest, TheCompanionsWindowRefusesEveryCloseWithoutAQuestion) {
  companion_ = true;
  dialogs_.yes = true;
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(window_->close());
  EXPECT_EQ(dialogs_.notices, std::vector<std::string>(3, CarShell::kCompanionOpen));
  EXPECT_TRUE(dialogs_.questions.empty());
  EXPECT_TRUE(window_->TimerCycle().isActive());
  EXPECT_FALSE(Closed());

  // Once it has gone, the question comes.
  companion_ = false;
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(dialogs_.questions, std::vector<std::string>{CarShell::kReallyQuit});
}

TEST_F(CarShellTest, CancelKeepsTheProgramAndItsRefreshRunningAndTakesTheLogEdits) {
  shell_->Session().Log().LogEvent("<<TC>>", "09:00", "", "", 0, 0);
  window_->PageControl1()->setCurrentIndex(kPageLog);
  auto* memo = window_->findChild<QPlainTextEdit*>("MemoLog");
  memo->moveCursor(QTextCursor::End);
  memo->insertPlainText("\nbrakes fade");
  bool cycleWhileAsked = true;
  dialogs_.onAsk = [&] { cycleWhileAsked = window_->TimerCycle().isActive(); };

  for (int k = 0; k < 2; ++k) EXPECT_FALSE(window_->close());
  EXPECT_EQ(dialogs_.questions, std::vector<std::string>(2, CarShell::kReallyQuit));
  EXPECT_FALSE(cycleWhileAsked);
  EXPECT_TRUE(window_->TimerCycle().isActive());
  EXPECT_TRUE(shell_->TimerChkActv().isActive());
  EXPECT_FALSE(Closed());
  EXPECT_EQ(Files().count("ORDAXcarPrm.txt"), 0u);
  EXPECT_EQ(shell_->Session().Log().Lines(),
            (std::vector<std::string>{"<<TC>>", "09:00", "brakes fade"}));
}

// With the settings file blocked, its failure is shown and the files after it
// are written all the same; the exit goes on.
class CarShellExitTest : public CarShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CarShellExitTest, YesWritesTheFilesWithTheReceiverPausedThenStopsTheFeed) {
  const bool settingsBlocked = GetParam();
  // The co-driver closes the window that is shown, and is there to read a message.
  window_->show();
  if (settingsBlocked) fs::create_directories(dir_.File("ORDAXcarPrm.txt") + "/in-the-way");
  DriveADay();
  dialogs_.yes = true;
  bool paused = false;
  std::set<std::string> filesAtStop;
  feed_.onStop = [&] {
    paused = shell_->Gps().Link().RxPause();
    filesAtStop = Files();
  };

  EXPECT_TRUE(window_->close());
  EXPECT_EQ(feed_.stops, 1);
  EXPECT_TRUE(paused);
  EXPECT_EQ(filesAtStop, kExitFiles);
  EXPECT_EQ(dialogs_.errors.size(), settingsBlocked ? 1u : 0u);
  EXPECT_FALSE(window_->TimerCycle().isActive());
  EXPECT_FALSE(shell_->TimerChkActv().isActive());
  // Closed once: nothing more is asked, written or stopped. (The window is
  // hidden now, so a close of it would not reach the shell.)
  EXPECT_FALSE(shell_->FormCloseQuery());
  shell_->FormDestroy();
  EXPECT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_EQ(feed_.stops, 1);
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, CarShellExitTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Blocked" : "Writable"; });

TEST_F(CarShellTest, ACloseDuringARefreshTickIsAskedOnceTheTickHasReturned) {
  dialogs_.yes = true;
  bool cycleWhileAsked = true;
  dialogs_.onAsk = [&] { cycleWhileAsked = window_->TimerCycle().isActive(); };
  // A tick stops TimerCycle first; a dialog it shows lets the close in.
  window_->StopCycle();
  EXPECT_FALSE(window_->close());
  PumpFor(50ms);
  EXPECT_TRUE(dialogs_.questions.empty());
  window_->StartCycle();
  EXPECT_TRUE(PumpUntil([&] { return Closed(); }, 2s));
  EXPECT_EQ(dialogs_.questions.size(), 1u);
  EXPECT_FALSE(cycleWhileAsked);
}

TEST_F(CarShellTest, ATerminationSignalEndsWithoutAskingAndPastAnOpenDialog) {
  companion_ = true;
  DriveADay();
  // A keypad dialog is open when the signal comes; its loop must not hold the exit.
  QTimer::singleShot(0, window_, [this] { shell_->EndBySignal(); });
  QDialog keypad(window_);
  bool heldOpen = false;
  QTimer::singleShot(5s, &keypad, [&] {
    heldOpen = true;
    keypad.reject();
  });
  keypad.exec();
  EXPECT_FALSE(heldOpen);
  EXPECT_TRUE(PumpUntil([&] { return Closed(); }, 2s));
  EXPECT_TRUE(dialogs_.notices.empty());
  EXPECT_TRUE(dialogs_.questions.empty());
  for (const std::string& name : kExitFiles) EXPECT_EQ(Files().count(name), 1u) << name;
}

// A shutdown with a file that cannot be written: nobody is there to touch a
// message, so the error goes to stderr and into the log file, and every file
// after it is still written. Blocked before, at and after the log file.
class CarShellSignalExitTest : public CarShellTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(CarShellSignalExitTest, AFailedFileIsSaidOnStderrAndInTheLogAndTheRestAreWritten) {
  const std::string blocked = GetParam();
  fs::create_directories(dir_.File(blocked) + "/in-the-way");
  const std::string failure = dir_.Path() + blocked + ": Is a directory";
  DriveADay();
  window_->show();
  ::testing::internal::CaptureStderr();
  shell_->EndBySignal();
  const bool closed = PumpUntil([&] { return Closed(); }, 5s);
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(closed);
  EXPECT_TRUE(dialogs_.errors.empty()) << dialogs_.errors.front();
  EXPECT_NE(stderrText.find("ordax: " + failure + "\n"), std::string::npos) << stderrText;
  for (const std::string& name : kExitFiles) {
    if (name != blocked) {
      EXPECT_TRUE(fs::is_regular_file(dir_.File(name))) << name;
    }
  }
  std::ifstream log(dir_.File("log202405180900.txt"), std::ios::binary);
  const std::string logText((std::istreambuf_iterator<char>(log)),
                            std::istreambuf_iterator<char>());
  EXPECT_EQ(logText.find(Utf8ToCp932(std::string(kUnattendedErrorText) + failure + "\r\n")), 0u)
      << logText;
}

INSTANTIATE_TEST_SUITE_P(Blocked, CarShellSignalExitTest,
                         ::testing::Values("ORDAXcarPrm.txt", "ORDAXcarMark.txt",
                                           "QZ202405180900.dtb", "ORDAXcarReg.txt"),
                         [](const auto& param) {
                           std::string name = param.param;
                           return name.substr(0, name.find_first_of(".0123456789"));
                         });

}  // namespace
}  // namespace ordax::test
