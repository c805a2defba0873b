// The keypad dialogs and the messages as the window manager (openbox) sees
// them: no button to minimise, maximise or close them and no window menu,
// above the main window and the trip popup, centred on the main window, with
// the window's icon; the trip popup steps aside while one is open and comes
// back after. Read from the X server as another program reads it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "commands/keypad_form.h"
#include "e2e/private_display.h"
#include "gps/qt_pump.h"
#include "platform/clock.h"
#include "session/trip_session.h"
#include "support/scratch_folder.h"
#include "ui/form_main.h"
#include "ui/keypad_dialog.h"
#include "ui/keypad_host.h"
#include "ui/scripted_dialogs.h"
#include "ui/trip_dlg.h"
#include "x11_client.h"

namespace ordax::test {
namespace {

using namespace std::chrono_literals;

// _MOTIF_WM_HINTS: flags, functions, decorations.
constexpr uint32_t kMwmFunctions = 1, kMwmDecorations = 2;
constexpr uint32_t kMwmFuncAll = 1, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16, kMwmFuncClose = 32;
constexpr uint32_t kMwmDecorAll = 1, kMwmDecorMenu = 16, kMwmDecorMinimize = 32,
                   kMwmDecorMaximize = 64;

class WmDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDisplay()) GTEST_SKIP() << "no private X server";
    x_ = std::make_unique<X11Client>(TestDisplay()->Name());
    ASSERT_TRUE(x_->Connected());
    if (!WindowManagerRuns(TestDisplay()->Name())) {
      GTEST_SKIP() << "no window manager on the test's X server (the wm. run has openbox)";
    }
    session_ = std::make_unique<TripSession>(clock_, silent_, "https://maps.example");
    session_->StartUp(dir_.Path());
    window_ = std::make_unique<FormMain>(*session_, FormMain::Options{}, &silent_);
    window_->FitToScreen();
    window_->show();
    ASSERT_TRUE(PumpUntil([&] { return Managed(Id(window_.get())); }, 5s));
    // The trip popup up, as the co-driver opens it on the Recc page.
    window_->PageControl1()->setCurrentIndex(kPageRecc);
    QTest::mouseDClick(window_->findChild<QWidget*>("PanelTrip0"), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return Managed(Id(&window_->Trip())); }, 5s));
  }

  static xcb_window_t Id(const QWidget* w) { return static_cast<xcb_window_t>(w->winId()); }

  bool Managed(xcb_window_t w) {
    const std::vector<uint32_t> clients = x_->Values(x_->Root(), "_NET_CLIENT_LIST");
    return std::find(clients.begin(), clients.end(), w) != clients.end() && x_->Viewable(w);
  }
  // Its place in the window manager's stacking, bottom first; -1 when not there.
  int StackingPlace(xcb_window_t w) {
    const std::vector<uint32_t> order = x_->Values(x_->Root(), "_NET_CLIENT_LIST_STACKING");
    const auto at = std::find(order.begin(), order.end(), w);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
  }
  // The window with the frame the window manager put round it.
  X11Client::Rect Frame(xcb_window_t w) {
    X11Client::Rect r = x_->Geometry(w);
    const std::vector<uint32_t> e = x_->Values(w, "_NET_FRAME_EXTENTS");
    if (e.size() == 4) {
      r.x -= static_cast<int>(e[0]);
      r.y -= static_cast<int>(e[2]);
      r.width += static_cast<int>(e[0] + e[1]);
      r.height += static_cast<int>(e[2] + e[3]);
    }
    return r;
  }

  // What the window manager offers for the dialog, and where it has it.
  void ExpectFixedAndOnTop(QWidget* dialog) {
    const xcb_window_t d = Id(dialog);
    const std::vector<std::string> actions = x_->AtomNames(d, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* forbidden :
         {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
          "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_SHADE"}) {
      EXPECT_EQ(std::count(actions.begin(), actions.end(), forbidden), 0) << forbidden;
    }
    const std::vector<uint32_t> mwm = x_->Values(d, "_MOTIF_WM_HINTS");
    if (mwm.size() >= 3) {
      if (mwm[0] & kMwmFunctions) {
        EXPECT_EQ(mwm[1] & (kMwmFuncAll | kMwmFuncMinimize | kMwmFuncMaximize | kMwmFuncClose), 0u);
      }
      if (mwm[0] & kMwmDecorations) {
        EXPECT_EQ(mwm[2] & (kMwmDecorAll | kMwmDecorMenu | kMwmDecorMinimize | kMwmDecorMaximize),
                  0u);
      }
    }
    // Above the main window; the popup has stepped aside.
    EXPECT_GT(StackingPlace(d), StackingPlace(Id(window_.get())));
    EXPECT_FALSE(window_->Trip().isVisible());
    EXPECT_LT(StackingPlace(Id(&window_->Trip())), StackingPlace(d));
    // Centred on the main window.
    const X11Client::Rect main = Frame(Id(window_.get()));
    const X11Client::Rect box = Frame(d);
    EXPECT_NEAR(box.x + box.width / 2.0, main.x + main.width / 2.0, 2.0);
    EXPECT_NEAR(box.y + box.height / 2.0, main.y + main.height / 2.0, 2.0);
    // The window's own icon, on the window and on the dialog.
    EXPECT_FALSE(x_->Values(d, "_NET_WM_ICON").empty()) << "no icon on the dialog";
    EXPECT_FALSE(x_->Values(Id(window_.get()), "_NET_WM_ICON").empty()) << "no icon";
  }

  // Runs `open`, which shows a modal dialog and returns once it is closed;
  // while it is open, checks it and then presses `press` on it.
  void WhileOpen(const std::function<void()>& open,
                 const std::function<QAbstractButton*(QWidget*)>& press) {
    bool checked = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    QTimer poll;
    poll.setInterval(20);
    // Answered in the dialog's own event loop: one answered while it shows
    // would wait for ever.
    const int level = QThread::currentThread()->loopLevel();
    poll.callOnTimeout([&] {
      QWidget* dialog = QApplication::activeModalWidget();
      const bool late = std::chrono::steady_clock::now() > deadline;
      if (!dialog || QThread::currentThread()->loopLevel() <= level) return;
      if (!late && !Managed(Id(dialog))) return;
      poll.stop();
      ExpectFixedAndOnTop(dialog);
      checked = true;
      if (QAbstractButton* b = press(dialog)) {
        b->click();
      } else {
        dialog->close();
      }
    });
    poll.start();
    open();
    poll.stop();
    EXPECT_TRUE(checked) << "the dialog never showed";
    // The popup back, above the main window again.
    EXPECT_TRUE(PumpUntil([&] { return Managed(Id(&window_->Trip())); }, 5s));
    EXPECT_GT(StackingPlace(Id(&window_->Trip())), StackingPlace(Id(window_.get())));
  }

  ScratchFolder dir_;
  ManualClock clock_{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  ScriptedDialogs silent_;  // answers nothing, shows nothing
  std::unique_ptr<X11Client> x_;
  std::unique_ptr<TripSession> session_;
  std::unique_ptr<FormMain> window_;
};

TEST_F(WmDialogsTest, KeypadDialogsHaveNoButtonOfTheWindowManagerAndStayOnTopCentred) {
  KeypadForm ss;
  ss.Kind = KeypadForm::Dialog::SsStart;
  ss.Fields = {{"EditSsSta", "1006"}};
  KeypadForm tc;
  tc.Kind = KeypadForm::Dialog::Tc;
  KeypadForm value = ValueForm("SS Dist", "km", "1.00");
  KeypadForm reg;
  reg.Kind = KeypadForm::Dialog::RegTable;
  QtKeypadHost host(window_.get());
  host.SetScale(window_->Scale());
  for (KeypadForm* form : {&ss, &tc, &value, &reg}) {
    SCOPED_TRACE(static_cast<int>(form->Kind));
    WhileOpen([&] { host.ShowModal(*form); },
              [](QWidget* d) -> QAbstractButton* {
                auto* keypad = qobject_cast<KeypadDialog*>(d);
                return keypad ? keypad->OKBtn() : nullptr;
              });
  }
}

TEST_F(WmDialogsTest, MessagesHaveNoButtonOfTheWindowManagerAndStayOnTopCentred) {
  QtWindowDialogs dialogs(window_.get());
  auto first = [](QWidget* d) -> QAbstractButton* {
    auto* box = qobject_cast<QMessageBox*>(d);
    return box && !box->buttons().isEmpty() ? box->buttons().first() : nullptr;
  };
  WhileOpen([&] { dialogs.AskYesCancel("本当に終了しますか?"); }, first);
  WhileOpen([&] { dialogs.ShowNotice("GPSとの接続に失敗しました。"); }, first);
  WhileOpen([&] { dialogs.ShowError("cannot write"); }, first);
}

}  // namespace
}  // namespace ordax::test
