// The window's refresh: a tick after a fix writes the header and the selected
// page onto the controls, flashes end after ten ticks, the trip popup repeats
// PanelTrip0, and the checkable buttons show the session's state, whatever a
// press does to them by itself.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "engine/engine_fixture.h"
#include "ui/keypad_dialog.h"
#include "ui/keypad_host.h"
#include "ui/paint_box.h"
#include "ui/trip_dlg.h"
#include "ui/window_dialogs.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

class WindowTickTest : public ConnectedWindowFixture {
 protected:
  QColor FontColor(const char* name) const {
    return Find(name)->palette().color(QPalette::WindowText);
  }
  // What a command does to start a flash: the counter at 10, the control in
  // its flash state.
  void StartFlash(int RallyData::*counter, const char* control, bool visible) {
    {
      const FixGuard guard(session_->State());
      session_->State().*counter = 10;
    }
    ViewSet& view = session_->View();
    view.SetVisible(*view.Find(control), visible);
    window_->TimerCycleTimer();
  }
};

TEST_F(WindowTickTest, ATickAfterAFixWritesTheHeaderAndTheStgPage) {
  SelectPage(kPageStg);
  FixAndTick(36000);
  FixAndTick(36000.2, 54, 35.5001L);
  EXPECT_EQ(Caption("PanelClock1"), "10:00:00");
  EXPECT_EQ(Caption("LabelGpsClock"), "10:00:00");
  EXPECT_EQ(Caption("LabelGpsOkNg"), "available");
  EXPECT_EQ(FontColor("LabelGpsOkNg"), QColor(Qt::black));
  EXPECT_EQ(Caption("LabelGpsIdo"), "N35.500100");
  EXPECT_EQ(Caption("LabelGpsKeido"), "E136.250000");
  EXPECT_EQ(Caption("LabelGpsSpd"), "100.01km/h");
  EXPECT_EQ(Caption("PanelCurSpd"), "100.0 ");
  EXPECT_EQ(Caption("PanelTcSta"), "09:00");  // from the PC clock at start-up
  // The stage map went onto its box whole, at the box's size.
  auto* map = Find<PaintBox>("PaintBoxSS");
  ASSERT_NE(map->Image(), nullptr);
  EXPECT_EQ(map->Image()->size(), map->size());
  EXPECT_EQ(Find<PaintBox>("PaintBoxRecc")->Image(), nullptr);

  // An invalid fix turns the status red; the tick keeps the timer going.
  clock_.Set(EncodeDate(2011, 5, 20) + 36000.4 / 86400);
  session_->ProcessSentence(testing::Rmc(36000.4, 35.5L, 136.25L, 0, 0, "V"));
  window_->TimerCycleTimer();
  EXPECT_EQ(Caption("LabelGpsOkNg"), "- - - - - -");
  EXPECT_EQ(FontColor("LabelGpsOkNg"), QColor(Qt::red));
  EXPECT_TRUE(window_->TimerCycle().isActive());
  EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(WindowTickTest, OffTheStgPageOnlyTheHeaderChanges) {
  SelectPage(kPageGps);
  FixAndTick(36000);
  FixAndTick(36000.2, 54);
  EXPECT_EQ(Caption("PanelClock1"), "10:00:00");
  EXPECT_EQ(Caption("PanelCurSpd"), "0.0 ");
  SelectPage(kPageStg);
  EXPECT_EQ(Caption("PanelCurSpd"), "0.0 ");
  FixAndTick(36000.4, 54);
  EXPECT_EQ(Caption("PanelCurSpd"), "100.0 ");
}

TEST_F(WindowTickTest, FlashesEndAfterTenTicks) {
  SelectPage(kPageStg);
  StartFlash(&RallyData::MapPanelCount, "PanelSSMapEvent", true);
  StartFlash(&RallyData::TcPanelCount, "PanelTcEvent", true);
  StartFlash(&RallyData::MarkButtonCount, "SpeedButtonMark", false);
  QWidget* map = Find("PanelSSMapEvent");
  QWidget* tc = Find("PanelTcEvent");
  QWidget* mark = Find("SpeedButtonMark");
  // The starts above each ran one tick: the map flash is one tick older than
  // the TC flash, which is one older than the mark's. Nine ticks of the map's.
  for (int tick = 3; tick < 9; ++tick) window_->TimerCycleTimer();
  EXPECT_TRUE(map->isVisibleTo(window_.get()));
  window_->TimerCycleTimer();
  EXPECT_FALSE(map->isVisibleTo(window_.get()));
  EXPECT_TRUE(tc->isVisibleTo(window_.get()));
  EXPECT_FALSE(mark->isVisibleTo(window_.get()));
  window_->TimerCycleTimer();
  EXPECT_FALSE(tc->isVisibleTo(window_.get()));
  EXPECT_FALSE(mark->isVisibleTo(window_.get()));
  window_->TimerCycleTimer();
  EXPECT_TRUE(mark->isVisibleTo(window_.get()));
  EXPECT_EQ(Caption("SpeedButtonMark"), "Mark");
}

TEST_F(WindowTickTest, TheGreyMarkButtonReadsMarkFromTheFirstRefresh) {
  SelectPage(kPageStg);
  window_->TimerCycleTimer();
  EXPECT_EQ(Caption("SpeedButtonMark"), "Mark");
}

// Opens what `open` shows modally and answers it with its first button once
// `whileOpen` has looked at it.
void AnswerModal(const std::function<void()>& open, const std::function<void()>& whileOpen) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  // Answered in the dialog's own event loop: one answered while it shows
  // would wait for ever.
  const int level = QThread::currentThread()->loopLevel();
  poll.callOnTimeout([&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || QThread::currentThread()->loopLevel() <= level) return;
    poll.stop();
    whileOpen();
    seen = true;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      box->buttons().first()->click();
    } else if (auto* keypad = qobject_cast<KeypadDialog*>(modal)) {
      keypad->OKBtn()->click();
    } else {
      modal->close();
    }
  });
  poll.start();
  open();
  EXPECT_TRUE(seen);
}

TEST_F(WindowTickTest, ThePopupStepsAsideWhileADialogIsOpenAndComesBackAfter) {
  window_->show();
  SelectPage(kPageRecc);
  DoubleClick("PanelTrip0");
  TripDlg& popup = window_->Trip();
  ASSERT_TRUE(popup.isVisible());
  QtWindowDialogs messages(window_.get());
  QtKeypadHost keypad(window_.get());
  KeypadForm form = ValueForm("SS Dist", "km", "1.00");
  const std::vector<std::function<void()>> opens = {
      [&] { messages.ShowNotice("GPSとの接続に失敗しました。"); },
      [&] { messages.AskYesCancel("データをクリアしますか?"); },
      [&] { keypad.ShowModal(form); },
  };
  for (const auto& open : opens) {
    AnswerModal(open, [&] {
      EXPECT_FALSE(popup.isVisible());
      // Still the popup the co-driver opened: its tick goes on.
      EXPECT_TRUE(popup.TripTimer().isActive());
    });
    EXPECT_TRUE(PumpUntil([&] { return popup.isVisible(); }, 2s));
    EXPECT_TRUE(popup.TripTimer().isActive());
  }
  // Closed by the co-driver, it stays closed after a dialog.
  DoubleClick("PanelTrip0");
  ASSERT_FALSE(popup.isVisible());
  AnswerModal([&] { messages.ShowNotice("x"); }, [] {});
  PumpFor(100ms);
  EXPECT_FALSE(popup.isVisible());
}

TEST_F(WindowTickTest, ThePopupMirrorsPanelTrip0AndADoubleClickHidesIt) {
  window_->show();
  SelectPage(kPageRecc);
  {
    const FixGuard guard(session_->State());
    session_->State().Trip = 12.3456L;
  }
  FixAndTick(36000);
  FixAndTick(36000.2);
  ASSERT_EQ(Caption("PanelTrip0"), "12.34 ");
  TripDlg& popup = window_->Trip();
  EXPECT_TRUE(popup.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(popup.isVisible());

  DoubleClick("PanelTrip0");
  ASSERT_TRUE(popup.isVisible());
  EXPECT_FALSE(popup.isModal());
  EXPECT_TRUE(popup.TripTimer().isActive());
  EXPECT_EQ(popup.PanelTrip()->text(), "12.34 ");
  {
    const FixGuard guard(session_->State());
    session_->State().Trip = 7.891L;
  }
  FixAndTick(36000.4);
  ASSERT_EQ(Caption("PanelTrip0"), "7.89 ");
  EXPECT_TRUE(PumpUntil([&] { return popup.PanelTrip()->text() == "7.89 "; }, 2s));

  DoubleClick("PanelTrip0");
  EXPECT_FALSE(popup.isVisible());
  EXPECT_FALSE(popup.TripTimer().isActive());

  // Closed by the user: the next TripTimer tick stops the timer; a double click
  // shows it again.
  DoubleClick("PanelTrip0");
  ASSERT_TRUE(popup.isVisible());
  popup.close();
  EXPECT_TRUE(PumpUntil([&] { return !popup.TripTimer().isActive(); }, 2s));
  DoubleClick("PanelTrip0");
  EXPECT_TRUE(popup.isVisible());
  EXPECT_TRUE(popup.TripTimer().isActive());
}

TEST_F(WindowTickTest, DirectionButtonsOrientationAndCsvSwitchFollowTheSession) {
  auto* plus = Find<QToolButton>("SpeedButtonPlus");
  auto* neutral = Find<QToolButton>("SpeedButtonNeutral");
  auto* minus = Find<QToolButton>("SpeedButtonMinus");
  EXPECT_TRUE(plus->isChecked());
  Click("SpeedButtonNeutral");
  EXPECT_TRUE(neutral->isChecked());
  EXPECT_FALSE(plus->isChecked());
  EXPECT_EQ(neutral->palette().color(QPalette::ButtonText), QColor(Qt::red));
  Click("SpeedButtonMinus");
  EXPECT_TRUE(minus->isChecked());
  EXPECT_FALSE(neutral->isChecked());
  EXPECT_EQ(neutral->palette().color(QPalette::ButtonText), QColor(Qt::black));
  EXPECT_EQ(session_->State().CountDir, -1);
  // Pressing the button already down changes nothing, and leaves it down.
  Click("SpeedButtonMinus");
  EXPECT_TRUE(minus->isChecked());

  // The automatic stage start presses "+".
  SelectPage(kPageStg);
  {
    const FixGuard guard(session_->State());
    RallyState& s = session_->State();
    s.SsPhase = 1;
    s.SsStartHour = 10;
    s.SsStartMin = 0;
    s.SsStartTime = 36000;
  }
  FixAndTick(36000.2);
  EXPECT_TRUE(plus->isChecked());
  EXPECT_FALSE(minus->isChecked());

  auto* headUp = Find<PanelLabel>("PanelHeadUp");
  EXPECT_EQ(headUp->BevelOuter(), Bevel::Lowered);
  Click("PanelHeadUp");
  EXPECT_EQ(headUp->BevelOuter(), Bevel::Raised);
  EXPECT_FALSE(session_->HeadingUp());
  Click("PanelHeadUp");
  EXPECT_EQ(headUp->BevelOuter(), Bevel::Lowered);

  auto* csv = Find<PanelLabel>("Panel1DbgCsv");
  EXPECT_EQ(csv->BevelOuter(), Bevel::None);
  DoubleClick("Panel1DbgCsv");
  EXPECT_EQ(csv->BevelOuter(), Bevel::Lowered);
  EXPECT_TRUE(session_->Csv().On);
  DoubleClick("Panel1DbgCsv");
  EXPECT_FALSE(session_->Csv().On);
  EXPECT_EQ(csv->BevelOuter(), Bevel::None);

  // "Simulate" shows what the state holds, which its press turns over.
  SelectPage(kPageGps);
  auto* simulate = Find<QAbstractButton>("CheckBoxTest");
  for (bool on : {true, false}) {
    Click("CheckBoxTest");
    EXPECT_EQ(simulate->isChecked(), on);
    const FixGuard guard(session_->State());
    EXPECT_EQ(session_->State().CheckBoxTest, on);
  }
}

}  // namespace
}  // namespace ordax::test
