// The co-driver's commands on the window: its buttons and panels, found by
// name, and the keyboard through the key preview, with the keypad dialogs
// answered by pressing their keys.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "keypad_presses.h"
#include "results/results_table.h"
#include "session/command_table.h"
#include "ui/key_preview.h"
#include "ui/keypad_panel.h"
#include "ui/paint_box.h"
#include "ui/panel_label.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

class WindowCommandsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const FixGuard g(session_->State());
    RallyState& s = session_->State();
    s.GpsConnected = true;
    s.GpsHour = 10;
    s.GpsMin = 5;
    s.GpsSec = 20;
  }

  RallyData State() {
    const FixGuard g(session_->State());
    return session_->State().Snapshot();
  }
  template <typename F>
  void Change(F change) {
    const FixGuard g(session_->State());
    change(static_cast<RallyData&>(session_->State()));
  }

  // A key as the keyboard sends it: to the window's focused control.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window_.get(), key, mods);
  }

  // Runs `action`, which must open a keypad dialog, and answers it.
  void Answer(const std::function<void(KeypadDialog*)>& answer,
              const std::function<void()>& action) {
    bool answered = false;
    QTimer::singleShot(0, [&] {
      KeypadDialog* d = ModalDialog();
      ASSERT_NE(d, nullptr) << "no keypad dialog open";
      answer(d);
      answered = true;
      if (d->isVisible()) QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
    });
    action();
    EXPECT_TRUE(answered);
    // A dialog that never opened must not answer a later one.
    QCoreApplication::processEvents();
  }

  // Runs `action`, closing and counting every dialog it opens untouched.
  int DialogsOpenedBy(const std::function<void()>& action) {
    int opened = 0;
    QTimer closer;
    closer.callOnTimeout([&] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        ++opened;
        m->close();
      }
    });
    closer.start(5);
    action();
    QTest::qWait(20);
    return opened;
  }
};

TEST_F(WindowCommandsTest, KeysActOnEveryPageAndStillReachTheFocusedField) {
  SelectPage(kPageLog);
  auto* port = Find<QLineEdit>("EditURL");
  port->setFocus();
  port->clear();
  Key(Qt::Key_W);
  EXPECT_EQ(State().StageMapScale, 1000);
  EXPECT_EQ(port->text(), "w");
  Key(Qt::Key_Z, Qt::ShiftModifier);
  Key(Qt::Key_Z);
  EXPECT_EQ(State().StageMapScale, 200);
  EXPECT_EQ(port->text(), "wzz");
  // A key the field leaves to its parents (Ctrl+W types nothing) still runs
  // its command once.
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(State().StageMapScale, 500);
  EXPECT_EQ(port->text(), "wzz");

  SelectPage(kPageData);
  Key(Qt::Key_N);
  EXPECT_EQ(State().CountDir, 1);
  Key(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(State().CountDir, 0);
  // The main keyboard's minus key with Shift: "_" on a US, "=" on a Japanese layout.
  Key(Qt::Key_Underscore, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(State().CountDir, -1);
  Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(State().CountDir, 1);
  Key(Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(State().CountDir, -1);
  // The keypad's plus is not the plus key.
  Key(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
  EXPECT_EQ(State().CountDir, -1);
  EXPECT_TRUE(Find<QToolButton>("SpeedButtonMinus")->isChecked());
}

TEST_F(WindowCommandsTest, SArmsAStageThroughTheKeypadOnTheStgPageOnly) {
  // The stage is armed for the minute the fix is in: a refresh tick would
  // start it at once, so none runs here (a slow build can reach one while the
  // keypad is answered).
  window_->StopCycle();
  SelectPage(kPageGps);
  EXPECT_EQ(DialogsOpenedBy([&] { Key(Qt::Key_S); }), 0);
  EXPECT_EQ(State().SsPhase, 0);

  SelectPage(kPageStg);
  EXPECT_EQ(DialogsOpenedBy([&] { Key(Qt::Key_A); }), 0);
  Answer(
      [](KeypadDialog* d) {
        EXPECT_EQ(d->objectName(), "OKBottomDlgSsSta");
        EXPECT_EQ(d->Field("EditSsSta")->text(), "1006");
        Press(d, {"1", "0", "0", "5", "tab", "1", "2", ".", "3", "5"});
      },
      [&] { Key(Qt::Key_S, Qt::ControlModifier); });
  const RallyData s = State();
  EXPECT_EQ(s.SsPhase, 1);
  EXPECT_EQ(s.SsStartHour, 10);
  EXPECT_EQ(s.SsStartMin, 5);
  EXPECT_EQ(s.SsStartTime, 36300);
  EXPECT_EQ(s.SsDist, 12.35L);
  EXPECT_EQ(s.StageMapScale, 200);
}

TEST_F(WindowCommandsTest, CtrlAltCFinishesOnStgAndTakesATripLegOnRecc) {
  Change([](RallyData& s) { s.SsPhase = 2; });
  SelectPage(kPageStg);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::AltModifier);
  EXPECT_FALSE(State().SsFinRequest);
  Key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(State().SsFinRequest);
  EXPECT_TRUE(Find("PanelSs")->isVisible());
  EXPECT_EQ(Caption("PanelSs"), "Finish");

  SelectPage(kPageRecc);
  Key(Qt::Key_C);
  EXPECT_FALSE(State().TripRequest);
  Key(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_TRUE(State().TripRequest);
  // A key runs the handler even while its button is hidden in its flash.
  EXPECT_FALSE(Find("SpeedButtonTrip")->isVisible());
  Change([](RallyData& s) { s.TripRequest = false; });
  Key(Qt::Key_Space);
  EXPECT_TRUE(State().TripRequest);
}

TEST_F(WindowCommandsTest, ButtonsAndPanelsRunTheirHandlersByName) {
  SelectPage(kPageStg);
  Click("SpeedButtonW");
  EXPECT_EQ(State().StageMapScale, 1000);
  Click("SpeedButtonZ");
  EXPECT_EQ(State().StageMapScale, 500);

  Click("SpeedButtonWrc");
  EXPECT_TRUE(State().FiaRules);
  EXPECT_TRUE(Find<QToolButton>("SpeedButtonWrc")->isChecked());
  EXPECT_FALSE(Find<QToolButton>("SpeedButtonJrc")->isChecked());
  Click("SpeedButtonJrc");
  EXPECT_FALSE(State().FiaRules);
  EXPECT_TRUE(Find<QToolButton>("SpeedButtonJrc")->isChecked());

  session_->Reference().RefCount = 5;
  session_->Reference().RefIndex = 3;
  DoubleClick("Panel11");
  EXPECT_EQ(session_->Reference().RefCount, 0);
  EXPECT_EQ(session_->Reference().RefIndex, 0);

  Click("SpeedButtonMark");
  EXPECT_TRUE(State().MarkRequest);
  EXPECT_FALSE(Find("SpeedButtonMark")->isVisible());

  Change([](RallyData& s) { s.GpsMin = 23; });
  Answer(
      [](KeypadDialog* d) {
        EXPECT_EQ(d->objectName(), "OKBottomDlgTc");
        Press(d, {"tab", "5", "2", "tab", "6", "5"});
      },
      [&] { Click("SpeedButtonTc"); });
  const RallyData s = State();
  EXPECT_EQ(s.TcStartHour, 10);
  EXPECT_EQ(s.TcStartMin, 23);
  EXPECT_EQ(s.TcDist, 52);
  EXPECT_EQ(s.TcTime, 3900);
  EXPECT_EQ(s.TcDueHour, 11);
  EXPECT_EQ(s.TcDueMin, 28);
  EXPECT_TRUE(Find("PanelTcEvent")->isVisible());
}

TEST_F(WindowCommandsTest, EditsAskInTheSingleValueDialogByKeyAndByDoubleClick) {
  Change([](RallyData& s) {
    s.SsPhase = 1;
    s.SsStartHour = 10;
    s.SsStartMin = 6;
    s.SsStartTime = 36360;
  });
  SelectPage(kPageStg);
  Answer(
      [](KeypadDialog* d) {
        EXPECT_EQ(d->objectName(), "OKBottomDlg");
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "SS Start");
        EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "HNN");
        EXPECT_EQ(d->Field("Edit")->text(), "1006");
        EXPECT_FALSE(d->Panel1()->Button("SpeedButtonTAB")->isEnabled());
        Press(d, {"1", "0", "0", "9"});
      },
      [&] { Key(Qt::Key_A, Qt::ControlModifier); });
  EXPECT_EQ(State().SsStartMin, 9);
  EXPECT_EQ(State().SsStartTime, 36540);

  // The map factor with its calculator: the last leg of 10.00 km was 9.80 in
  // the road book.
  Change([](RallyData& s) {
    s.MapTripStack = 10;
    s.MapK = 1;
  });
  Answer(
      [](KeypadDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "Map K");
        EXPECT_TRUE(d->findChild<QWidget*>("EditOD")->isVisible());
        Press(d, {"tab", "9", ".", "8", "0"});
        QTest::mouseClick(d->findChild<QToolButton*>("SpeedButtonCalK"), Qt::LeftButton);
        EXPECT_EQ(d->Field("Edit")->text(), "1.020408");
      },
      [&] { DoubleClick("PanelMapTripStack"); });
  EXPECT_NEAR(static_cast<double>(State().MapK), 1.020408, 1e-9);
  EXPECT_EQ(Caption("LabelMapK"), "K=1.020408");
  EXPECT_EQ(Caption("LabelMapK2"), "K=1.020408");
}

TEST_F(WindowCommandsTest, ADoubleClickOnTheGridCorrectsTheRowItIsOn) {
  for (Extended seconds : {83.4L, 3580.0L}) {
    StageResult r;
    r.SsTime = seconds;
    AddStageRow(session_->Results(), r);
  }
  RecomputeTotals(session_->Results());
  SelectPage(kPageData);
  auto* grid = Find<QTableView>("StringGridSs");
  window_->TimerCycleTimer();
  const QModelIndex second = grid->model()->index(1, 1);
  ASSERT_EQ(second.data().toString(), "59:40.0");
  Answer(
      [](KeypadDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "SS Time");
        EXPECT_EQ(d->Field("Edit")->text(), "5940.0");
        Press(d, {"5", "9", "4", "1", ".", "5"});
      },
      [&] {
        // The view takes a double click on the cell its press went to; a
        // synthetic double click alone brings no press before it.
        const QPoint at = grid->visualRect(second).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
      });
  EXPECT_EQ(session_->Results().Cell(ResultsTable::kTime, 2), "59:41.5");
  EXPECT_EQ(second.data().toString(), "59:41.5");
  EXPECT_EQ(session_->Results().Cell(ResultsTable::kTime, 1), "1:23.4");
}

// Every control of the command table is on the window under its name, of a
// kind that answers its gesture.
TEST_F(WindowCommandsTest, EveryCommandOfTheTableHasItsControl) {
  for (const CommandEntry& e : CommandTable()) {
    const QString name = QString::fromUtf8(e.Control.data(), e.Control.size());
    QWidget* w = window_->findChild<QWidget*>(name);
    ASSERT_NE(w, nullptr) << e.Control;
    if (e.What == Gesture::Press) {
      EXPECT_NE(qobject_cast<QAbstractButton*>(w), nullptr) << e.Control;
    } else {
      EXPECT_TRUE(qobject_cast<PanelLabel*>(w) || qobject_cast<PaintBox*>(w) ||
                  qobject_cast<QTableView*>(w))
          << e.Control;
    }
  }
}

TEST(VirtualKeyOf, TheKeysOfTheTableAndTheKeypadApart) {
  struct Case {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    std::optional<int> Code;
  };
  const Case cases[] = {
      {Qt::Key_A, Qt::NoModifier, 'A'},
      {Qt::Key_Z, Qt::ControlModifier, 'Z'},
      {Qt::Key_5, Qt::NoModifier, '5'},
      {Qt::Key_5, Qt::KeypadModifier, 0x65},
      {Qt::Key_Return, Qt::NoModifier, vk::kReturn},
      {Qt::Key_Enter, Qt::KeypadModifier, vk::kReturn},
      {Qt::Key_Space, Qt::ShiftModifier, vk::kSpace},
      {Qt::Key_Plus, Qt::ShiftModifier, vk::kOemPlus},
      {Qt::Key_Equal, Qt::NoModifier, vk::kOemPlus},
      {Qt::Key_Equal, Qt::ShiftModifier, vk::kOemMinus},
      {Qt::Key_Minus, Qt::NoModifier, vk::kOemMinus},
      {Qt::Key_Underscore, Qt::ShiftModifier, vk::kOemMinus},
      {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
      {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
      {Qt::Key_Period, Qt::NoModifier, std::nullopt},
      {Qt::Key_F1, Qt::NoModifier, std::nullopt},
  };
  for (const Case& c : cases) {
    const QKeyEvent e(QEvent::KeyPress, c.Key, c.Mods);
    EXPECT_EQ(VirtualKeyOf(e), c.Code) << std::hex << c.Key;
  }
  EXPECT_EQ(
      ModifiersOf(Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier | Qt::MetaModifier),
      kModCtrl | kModAlt);
  EXPECT_EQ(ModifiersOf(Qt::ShiftModifier), kModShift);
}

}  // namespace
}  // namespace ordax::test
