// The keypad dialogs worked as the co-driver works them: by pressing the
// keypad's buttons, never by setting texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/keypad_form.h"
#include "keypad_presses.h"
#include "regularity/reg_zone.h"
#include "ui/design_layout.h"
#include "ui/keypad_host.h"
#include "ui/keypad_panel.h"
#include "ui/ok_bottom_dlg.h"

namespace ordax::test {
namespace {

// Works the keypad dialogs by clicks on their buttons and checks focus, editing, drawing and the
// texts handed back. Small builders make a KeypadForm, MakeDialog turns it into the dialog of its
// kind, and the fixture shows that without a modal loop, so a test can act on it line by line. The
// QtKeypadHost tests call ShowModal instead, which blocks: their steps are queued on a timer
// beforehand and run inside the dialog's own event loop. The form carries the proposed texts in
// and the final texts out.
KeypadForm SsStartForm() {
  KeypadForm f;
  f.Kind = KeypadForm::Dialog::SsStart;
  f.Fields = {
      {"EditSsSta", "1006"}, {"EditSsDist", "0.00"}, {"EditTcDist", "0.00"}, {"EditTcTime", "0"}};
  return f;
}

KeypadForm TcForm() {
  KeypadForm f;
  f.Kind = KeypadForm::Dialog::Tc;
  f.Fields = {{"EditTcSta", "1023"}, {"EditTcDist", "0.00"}, {"EditTcTime", "0"}};
  return f;
}

// The distance goes in twice, as MapStack and as the proposed text of EditOD, so the two agree
// until a test types into EditOD. EditOD is appended, which keeps it behind the "Edit" field that
// ValueForm supplies.
KeypadForm MapKForm(std::string mapStack, long double mapK) {
  KeypadForm f = ValueForm("Map K", "", "1.000000");
  f.Calculator = true;
  f.MapStack = mapStack;
  f.Fields.push_back({"EditOD", mapStack});
  f.MapK = mapK;
  return f;
}

// Each dialog is filled while its concrete type is still known, then returned as the base. It gets
// no parent, so the unique_ptr alone owns it.
std::unique_ptr<KeypadDialog> MakeDialog(const KeypadForm& form) {
  switch (form.Kind) {
    case KeypadForm::Dialog::SsStart: {
      auto d = std::make_unique<OKBottomDlgSsSta>(nullptr);
      d->Fill(form);
      return d;
    }
    case KeypadForm::Dialog::Tc: {
      auto d = std::make_unique<OKBottomDlgTc>(nullptr);
      d->Fill(form);
      return d;
    }
    // Both kinds are named rather than left to a default, so that a compiler can warn when a new
    // kind is added and not handled here.
    case KeypadForm::Dialog::Value:
    case KeypadForm::Dialog::RegTable:
      break;
  }
  auto d = std::make_unique<OKBottomDlg>(nullptr);
  d->FillForm(form);
  return d;
}

// EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void; a missing
// field is recorded as a failure and reads as empty.
std::string Text(QWidget* dialog, const char* field) {
  auto* edit = dialog->findChild<QLineEdit*>(field);
  EXPECT_NE(edit, nullptr) << field;
  return edit ? edit->text().toStdString() : std::string();
}

std::string Focused(QWidget* dialog) {
  QWidget* w = dialog->focusWidget();
  return w ? w->objectName().toStdString() : std::string("(none)");
}

class KeypadDialogTest : public ::testing::Test {
 protected:
  // The assignment destroys the dialog of an earlier call, so pointers taken from that one must
  // not be used after the next Open. The wait matters because a window gets the keyboard focus
  // only once it is active.
  KeypadDialog* Open(const KeypadForm& form) {
    dialog_ = MakeDialog(form);
    dialog_->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    return dialog_.get();
  }
  std::unique_ptr<KeypadDialog> dialog_;
};

TEST_F(KeypadDialogTest, TheFirstKeysReplaceTheProposedTextOfTheFirstField) {
  struct Case {
    KeypadForm Form;
    const char* First;
  };
  for (const Case& c : {Case{SsStartForm(), "EditSsSta"}, Case{TcForm(), "EditTcSta"},
                        Case{ValueForm("TC Start", "HNN", "1023"), "Edit"}}) {
    KeypadDialog* d = Open(c.Form);
    EXPECT_EQ(Focused(d), c.First);
    // No click or "tab" comes before these keys: "1006" becomes "1005" only if the first field's
    // whole text was selected on opening.
    Press(d, {"1", "0", "0", "5"});
    EXPECT_EQ(Text(d, c.First), "1005") << c.First;
    // The arrows and BS correct inside the field: 100|5 -> 10|5.
    Press(d, {"<", "BS"});
    EXPECT_EQ(Text(d, c.First), "105") << c.First;
    // ">" steps over the 5 before the point is typed: 10|5, 105|, then 105.7. Without that step
    // the result would be 10.75.
    Press(d, {">", ".", "7"});
    EXPECT_EQ(Text(d, c.First), "105.7") << c.First;
    // The keypad never took the focus.
    EXPECT_EQ(Focused(d), c.First);
    // The copy still holds the proposed text, so "105.7" can only have come from Read.
    KeypadForm back = c.Form;
    d->Read(back);
    EXPECT_EQ(back.Text(c.First), "105.7");
  }
}

TEST_F(KeypadDialogTest, TabRunsThroughTheFieldsThenOkAndSelectsEachField) {
  struct Case {
    KeypadForm Form;
    std::vector<std::string> Order;
  };
  const Case cases[] = {
      {SsStartForm(), {"EditSsSta", "EditSsDist", "EditTcDist", "EditTcTime", "OKBtn"}},
      {TcForm(), {"EditTcSta", "EditTcDist", "EditTcTime", "OKBtn"}},
      {MapKForm("10.00", 1.0L), {"Edit", "EditOD", "OKBtn"}},
  };
  for (const Case& c : cases) {
    KeypadDialog* d = Open(c.Form);
    ASSERT_TRUE(d->Panel1()->Button("SpeedButtonTAB")->isEnabled());
    // One "tab" for each entry, the last pressed from OK: the TC dialog takes four, over three
    // fields and OK, and is then back at EditTcSta.
    for (std::size_t k = 0; k < c.Order.size(); ++k) {
      ASSERT_EQ(Focused(d), c.Order[k]) << "step " << k;
      if (c.Order[k] != "OKBtn") {
        // Entered by "tab", the whole text is selected: "4" replaces it.
        Press(d, {"4"});
        EXPECT_EQ(Text(d, c.Order[k].c_str()), "4") << c.Order[k];
      }
      Press(d, {"tab"});
    }
    // From OK the focus comes round to the first field again.
    EXPECT_EQ(Focused(d), c.Order.front());
  }
}

TEST_F(KeypadDialogTest, TabIsDisabledOutsideTheMapFactorCalculator) {
  KeypadDialog* d = Open(ValueForm("TC TrgTm", "Min", "45"));
  QToolButton* tab = d->Panel1()->Button("SpeedButtonTAB");
  EXPECT_FALSE(tab->isEnabled());
  // The click on the disabled key must change neither focus nor selection; that is why "9" still
  // replaces the whole "45".
  Press(d, {"tab", "9"});
  EXPECT_EQ(Focused(d), "Edit");
  EXPECT_EQ(Text(d, "Edit"), "9");
  // The dialog itself is on screen, so false here means the widget was hidden on its own account.
  // The widgets must still exist, as the result of findChild is used unchecked.
  for (const char* hidden : {"EditOD", "PanelMapStack", "Label3", "SpeedButtonCalK"}) {
    EXPECT_FALSE(d->findChild<QWidget*>(hidden)->isVisible()) << hidden;
  }
  EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "TC TrgTm");
  EXPECT_EQ(d->findChild<QLabel*>("Label2")->text(), "Min");
}

// The rightmost column of `image` that holds ink (a pixel darker than the
// background in its top left corner); -1 when none does.
int RightmostInk(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      // The margin of 60 gray levels leaves out faint smoothing at the letters' edges: on a
      // background of 240 only pixels below 180 count. The corner pixel must therefore be free of
      // ink.
      if (qGray(image.pixel(x, y)) + 60 < qGray(background)) return x;
    }
  }
  return -1;
}

// The screens of 800 x 480, 1024 x 600 and 1920 x 1080 as the layout fits them.
std::vector<double> ScreenScales() {
  return {ScaleToFit({800, 480}), ScaleToFit({1024, 600}), ScaleToFit({1920, 1080})};
}

TEST_F(KeypadDialogTest, TheStageTimeHintIsDrawnWholeAtEverySize) {
  for (const double scale : ScreenScales()) {
    SCOPED_TRACE(scale);
    KeypadDialog* d = Open(ValueForm("StageTime", "(HN)NSS.S", "1:30.4"));
    d->SetScale(scale);
    // Lets the events caused by the new scale be handled before the label is grabbed.
    QCoreApplication::processEvents();
    auto* hint = d->findChild<QLabel*>("Label2");
    ASSERT_NE(hint, nullptr);
    const QImage image = hint->grab().toImage();
    const int ink = RightmostInk(image);
    // Its last letter ends inside the label, with room to spare: not cut.
    EXPECT_GT(ink, image.width() / 2);
    // Ink in the last column would mean a letter cut by the edge. In a label 200 wide the last ink
    // must lie in columns 101 to 198; the lower bound also fails an empty label, whose result is
    // -1.
    EXPECT_LT(ink, image.width() - 1);
  }
}

TEST_F(KeypadDialogTest, ADisabledKeyIsDrawnAsDisabled) {
  KeypadDialog* d = Open(ValueForm("TC TrgTm", "Min", "45"));
  QToolButton* tab = d->Panel1()->Button("SpeedButtonTAB");
  ASSERT_FALSE(tab->isEnabled());
  const QImage disabled = tab->grab().toImage();
  // The same button is grabbed in both states, so size and caption are equal and only the state
  // can make the pictures differ.
  tab->setEnabled(true);
  const QImage enabled = tab->grab().toImage();
  // The caption is paler than on a key that works.
  auto darkest = [](const QImage& image) {
    int dark = 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) dark = std::min(dark, qGray(image.pixel(x, y)));
    }
    return dark;
  };
  EXPECT_GT(darkest(disabled), darkest(enabled) + 60);
}

TEST_F(KeypadDialogTest, EqualsPutsTheFactorThatMakesTheRoadBookAgree) {
  struct Case {
    long double MapK;
    std::vector<const char*> Typed;  // into EditOD, after "tab" selected it
    std::string Edit;
  };
  // The expected factor is MapK * MapStack / EditOD: 1.0 * 10.00 / 9.80 = 1.020408 and 1.5 * 10.00
  // / 9.80 = 1.530612. "Edit" proposes 1.000000 in both cases, so the second shows that the form's
  // MapK is the base, not the text on screen. Where nothing is to be computed, that proposed text
  // stays.
  const Case cases[] = {
      {1.0L, {"9", ".", "8", "0"}, "1.020408"},
      {1.5L, {"9", ".", "8", "0"}, "1.530612"},
      {1.0L, {"BS"}, "1.000000"},  // EditOD empty: nothing
      {1.0L, {"0"}, "1.000000"},   // EditOD 0: nothing
      {1.0L, {"0", ".", "0"}, "1.000000"},
  };
  for (const Case& c : cases) {
    KeypadDialog* d = Open(MapKForm("10.00", c.MapK));
    EXPECT_EQ(d->findChild<QLabel*>("PanelMapStack")->text(), "10.00");
    EXPECT_EQ(Text(d, "EditOD"), "10.00");
    Press(d, {"tab"});
    Press(d, c.Typed);
    QTest::mouseClick(d->findChild<QToolButton*>("SpeedButtonCalK"), Qt::LeftButton);
    EXPECT_EQ(Text(d, "Edit"), c.Edit) << c.Typed.size();
    // "=" is no field either: the focus stays where the typing was.
    EXPECT_EQ(Focused(d), "EditOD");
  }
}

TEST_F(KeypadDialogTest, TheFrameOfEachDialog) {
  struct Case {
    KeypadForm Form;
    QSize Client;
  };
  for (const Case& c : {Case{SsStartForm(), {633, 271}}, Case{TcForm(), {635, 269}},
                        Case{ValueForm("SS Dist", "km", "0.00"), {668, 265}}}) {
    KeypadDialog* d = Open(c.Form);
    EXPECT_EQ(d->size(), c.Client);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(d->OKBtn()->isDefault());
    EXPECT_EQ(d->OKBtn()->text(), "OK");
    const auto buttons = d->Panel1()->findChildren<QToolButton*>();
    EXPECT_EQ(buttons.size(), 15);
    for (const QToolButton* b : buttons) {
      EXPECT_EQ(b->size(), QSize(60, 60)) << b->objectName().toStdString();
      // A key that took the focus on a click would draw it away from the field being typed into.
      EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
    }
    // "tab" sits in the control column, 200 from the panel's left, "7" to its left.
    EXPECT_EQ(d->Panel1()->Button("SpeedButtonTAB")->x(), 200);
    EXPECT_EQ(d->Panel1()->Button("SpeedButton7")->x(), 8);
    // Keys of 60 with gaps of 4 make a step of 64: BS is in the fourth row at 4 + 192 = 196, and
    // "tab" in the fourth column at 8 + 192 = 200.
    EXPECT_EQ(d->Panel1()->Button("SpeedButtonBS")->y(), 4 + 3 * 64);
  }
}

TEST_F(KeypadDialogTest, EnterPressesOkAndEscapeDoesNotClose) {
  KeypadDialog* d = Open(TcForm());
  // QDialog by itself closes on Escape, so this holds only while the dialogs override that.
  QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(d->isVisible());
  QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

// The window's host: the dialog runs modally while timers go on, and what was
// left in its fields comes back however it was closed.
TEST(QtKeypadHost, ShowsModallyWhileTimersRunAndReturnsTheTexts) {
  QWidget window;
  window.show();
  QtKeypadHost host(&window);
  int ticks = 0;
  QTimer tick;
  tick.callOnTimeout([&] { ++ticks; });
  tick.start(5);

  struct Case {
    KeypadForm Form;
    bool CloseWithOk;
  };
  for (const Case& c : {Case{SsStartForm(), true}, Case{SsStartForm(), false}}) {
    KeypadForm form = c.Form;
    // Stays -1 if the queued steps never get as far as counting, which the check after ShowModal
    // then reports.
    int ticksWhileOpen = -1;
    // Must be queued before ShowModal, which returns only when the dialog is closed. Capturing
    // locals by reference is fine for the same reason: they outlive the modal loop.
    QTimer::singleShot(0, [&] {
      KeypadDialog* d = ModalDialog();
      ASSERT_NE(d, nullptr);
      const int before = ticks;
      Press(d, {"1", "0", "0", "5", "tab", "1", "2", ".", "3", "5"});
      // Some eight ticks of the 5 ms timer fit in here; one is enough for the check.
      QTest::qWait(40);
      ticksWhileOpen = ticks - before;
      if (c.CloseWithOk) {
        QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
      } else {
        // Closes without OK; the same texts are expected back as after OK.
        d->close();
      }
    });
    host.ShowModal(form);
    EXPECT_GT(ticksWhileOpen, 0);
    EXPECT_EQ(form.Text("EditSsSta"), "1005");
    EXPECT_EQ(form.Text("EditSsDist"), "12.35");
    EXPECT_EQ(form.Text("EditTcDist"), "0.00");
    EXPECT_EQ(form.Text("EditTcTime"), "0");
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtKeypadHost, TheMapFactorDialogShowsTheCalculatorWithTheFormsLabels) {
  QWidget window;
  window.show();
  QtKeypadHost host(&window);
  KeypadForm form = MapKForm("10.00", 1.0L);
  QTimer::singleShot(0, [&] {
    KeypadDialog* d = ModalDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(), "Map K");
    EXPECT_TRUE(d->findChild<QWidget*>("EditOD")->isVisible());
    Press(d, {"tab", "9", ".", "8"});
    QTest::mouseClick(d->findChild<QToolButton*>("SpeedButtonCalK"), Qt::LeftButton);
    QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
  });
  host.ShowModal(form);
  EXPECT_EQ(form.Text("Edit"), "1.020408");
  // The field comes back as typed, not padded to "9.80", and gives the same factor.
  EXPECT_EQ(form.Text("EditOD"), "9.8");
}

}  // namespace
}  // namespace ordax::test

namespace ordax::test {
namespace {

// The average table's dialog: rows typed on the keypad and added, a refused row
// said in a box while the dialog stays, "Del", and OK taking the row still in
// the fields.
TEST(QtKeypadHost, TheAverageTableDialogAddsRowsAndSaysWhyItRefusesOne) {
  QWidget window;
  window.show();
  QtKeypadHost host(&window);
  KeypadForm form;
  form.Kind = KeypadForm::Dialog::RegTable;
  form.Fields = {{"EditRegKm", "0.00"}, {"EditRegAve", ""}};
  // The dialog is given RegZone's own function for adding a row, so the test covers the two
  // together.
  form.AddRow = &RegZone::AddTableRow;
  std::string refusal;
  int listed = -1;
  QTimer::singleShot(0, [&] {
    KeypadDialog* d = ModalDialog();
    ASSERT_NE(d, nullptr);
    auto* add = d->findChild<QPushButton*>("ButtonRegAdd");
    auto* del = d->findChild<QPushButton*>("ButtonRegDel");
    auto* list = d->findChild<QListWidget*>("ListBoxRegTable");
    ASSERT_TRUE(add && del && list);
    Press(d, {"0", "tab", "4", "0"});
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(d->Field("EditRegKm")->text(), "");
    // 2.5 km at 0 km/h: the box says why and the row stays in the fields.
    QTimer::singleShot(50, [&] {
      // Runs while the box is open: the click on "Add" below does not return until the box is
      // accepted, so this had to be queued first. Were no box up, the cast would give null and the
      // empty refusal would fail the check at the end.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        refusal = box->text().toStdString();
        box->accept();
      }
    });
    QTest::keyClicks(d->Field("EditRegKm"), "2.5");
    QTest::keyClicks(d->Field("EditRegAve"), "0");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(d->Field("EditRegKm")->text(), "2.5");
    // The refused 0 is still in the field; selected, it is replaced by "45", while the 2.5 beside
    // it is used again as it stands.
    d->Field("EditRegAve")->selectAll();
    QTest::keyClicks(d->Field("EditRegAve"), "45");
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::keyClicks(d->Field("EditRegKm"), "3");
    QTest::keyClicks(d->Field("EditRegAve"), "30");
    QTest::mouseClick(add, Qt::LeftButton);
    // With no row picked in the list, "Del" takes the last one, the 3 km row just added: three
    // rows become two.
    QTest::mouseClick(del, Qt::LeftButton);
    listed = list->count();
    // This row is typed but not added, so the third row of the result can only come from OK.
    QTest::keyClicks(d->Field("EditRegKm"), "4.2");
    QTest::keyClicks(d->Field("EditRegAve"), "36");
    QTest::mouseClick(d->OKBtn(), Qt::LeftButton);
  });
  host.ShowModal(form);
  EXPECT_NE(refusal.find("0より大きく"), std::string::npos) << refusal;
  EXPECT_EQ(listed, 2);
  ASSERT_EQ(form.Rows.size(), 3u);
  // Rows come back in a fixed form, not as typed: "0" as "0.00", "40" as "40.0", "2.5" as "2.50".
  EXPECT_EQ(form.Rows[0].Km, "0.00");
  EXPECT_EQ(form.Rows[0].Kmh, "40.0");
  EXPECT_EQ(form.Rows[1].Km, "2.50");
  EXPECT_EQ(form.Rows[2].Km, "4.20");
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace ordax::test
