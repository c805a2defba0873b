// The window brought back in front on a real X server: another program takes
// the focus while a stage runs, and the focus comes back to the tripmaster;
// in a liaison, or with the window minimised, it stays with the other program.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "app/car_shell.h"
#include "app/feed_control.h"
#include "e2e/private_display.h"
#include "gps/qt_pump.h"
#include "support/scratch_folder.h"
#include "ui/scripted_dialogs.h"
#include "x11_client.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;

class FrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDisplay()) GTEST_SKIP() << "no private X server";
    other_ = std::make_unique<X11Client>(TestDisplay()->Name());
    ASSERT_TRUE(other_->Connected());
    shell_ = std::make_unique<CarShell>(clock_, dialogs_, feed_, [] { return false; });
    window_ =
        &shell_->FormCreate(dir_.Path(), "https://maps.example", {}, PortScan{{}, {}, {}, {}});
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return Focused(); }, 5s)) << "the window never had the focus";
  }
  void SetPhase(Integer ssPhase, Integer reccOn) {
    RallyState& state = shell_->Session().State();
    const FixGuard guard(state);
    state.SsPhase = ssPhase;
    state.ReccOn = reccOn;
  }
  bool Focused() {
    return other_->FocusedWindow() == static_cast<xcb_window_t>(window_->winId()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
  }
  // Another program's window, mapped and given the focus.
  void AnotherProgramInFront() {
    const xcb_window_t w = other_->Window("xterm", "xterm");
    other_->Map(w);
    other_->Focus(w);
    ASSERT_TRUE(PumpUntil([&] { return !Focused(); }, 5s));
  }

  ScratchFolder dir_;
  ManualClock clock_{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  ScriptedDialogs dialogs_;  // answers nothing, shows nothing
  NoFeed feed_;
  std::unique_ptr<X11Client> other_;
  std::unique_ptr<CarShell> shell_;
  FormMain* window_ = nullptr;
};

TEST_F(FrontTest, DuringAStageOrARecceTheFocusComesBack) {
  for (const auto& [ssPhase, reccOn] : {std::pair{2, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(ssPhase == 2 ? "stage" : "recce");
    SetPhase(ssPhase, reccOn);
    AnotherProgramInFront();
    EXPECT_TRUE(PumpUntil([&] { return Focused(); }, 3s));
  }
}

TEST_F(FrontTest, InALiaisonOrMinimisedTheOtherProgramStaysInFront) {
  for (const bool minimised : {false, true}) {
    SCOPED_TRACE(minimised ? "minimised during a stage" : "liaison");
    SetPhase(minimised ? 2 : 0, 0);
    if (minimised) window_->showMinimized();
    AnotherProgramInFront();
    PumpFor(2500ms);
    EXPECT_FALSE(Focused());
  }
}

}  // namespace
}  // namespace ordax::test
