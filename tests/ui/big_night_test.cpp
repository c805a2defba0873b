// The Big page (its figures as the Stg page's, their size on a 10.1" screen,
// the large mark button) and the night colours (no light area anywhere, the
// map dark, and the day exactly as before when the night ends).
#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cmath>

#include "engine/engine_fixture.h"
#include "ui/panel_label.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

class BigNightTest : public ConnectedWindowFixture {
 protected:
  // The brightest channel of any pixel of `image`.
  static int Brightest(const QImage& image) {
    int top = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (int x = 0; x < rgb.width(); ++x) {
        top = std::max({top, qRed(line[x]), qGreen(line[x]), qBlue(line[x])});
      }
    }
    return top;
  }
  // A message box of the window, as it opens now.
  QImage MessageBox() {
    QMessageBox box(QMessageBox::NoIcon, "ORDAX", "Save the results?",
                    QMessageBox::Ok | QMessageBox::Cancel, window_.get());
    return box.grab().toImage();
  }
};

// At 1024 x 600 the figures' capitals stand at least 12 mm high on a 10.1"
// screen (117.6 pixels an inch: 56 pixels), and the mark button takes the
// lower third of the page.
TEST_F(BigNightTest, TheBigFiguresAreTwelveMillimetresHighAtTenInches) {
  window_->resize(1024, 600);
  window_->show();
  SelectPage(kPageBig);
  const double pixelsPerMm = std::hypot(1024.0, 600.0) / 10.1 / 25.4;
  for (const char* name : {"PanelBigTime", "PanelBigFromSta", "PanelBigToFin", "PanelBigSpd"}) {
    const QFontMetrics metrics(Find(name)->font());
    const int capHeight = metrics.tightBoundingRect(QStringLiteral("0")).height();
    EXPECT_GE(capHeight / pixelsPerMm, 12.0) << name << " " << capHeight;
    // The widest figure a stage gives fits its panel.
    const char* widest = std::string_view(name) == "PanelBigTime" ? "1:59:59.9 " : "123.45 ";
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(widest)), Find(name)->width()) << name;
  }
  QWidget* page = Find("TabSheetBig");
  QWidget* mark = Find("SpeedButtonBigMark");
  EXPECT_GE(mark->height(), page->height() / 3 - 12);
  EXPECT_GE(mark->y() + mark->height(), page->height() * 9 / 10);
  // All seven tabs stand beside the pages.
  EXPECT_LE(window_->PageControl1()->tabBar()->sizeHint().height(),
            window_->PageControl1()->height());
}

// The Big page shows what the Stg panels were given, texts and colours, a TC's
// time in hand in a liaison; the Stg page's keys work on it, and its mark
// button is the grey one's command and flash.
TEST_F(BigNightTest, TheBigPageRepeatsTheStgPanelsAndMarksAsTheGreyButton) {
  SelectPage(kPageBig);
  {
    const FixGuard guard(session_->State());
    RallyState& s = session_->State();
    s.SsPhase = 2;
    s.SsStartTime = 36000;
    s.SsStartHour = 10;
    s.SsDist = 12.5L;
    s.SsTrip = 3.456L;
  }
  FixAndTick(36000 + 754.1, 50);  // the first fix only sets the clock
  FixAndTick(36000 + 754.3, 50);
  const ViewSet& v = session_->View();
  EXPECT_EQ(Caption("PanelBigTime"), v.Get("PanelSStm")->Caption);
  EXPECT_EQ(Caption("PanelBigTime"), "12:34.3 ");
  EXPECT_EQ(Caption("PanelBigFromSta"), v.Get("PanelSStrip")->Caption);
  EXPECT_EQ(Caption("PanelBigToFin"), v.Get("PanelDistToFin")->Caption);
  EXPECT_EQ(Caption("PanelBigSpd"), v.Get("PanelCurSpd")->Caption);
  EXPECT_EQ(Caption("LabelBigToHead"), "ToFin");

  // A liaison with a TC due: the time in hand, in the TC panel's colour.
  {
    const FixGuard guard(session_->State());
    RallyState& s = session_->State();
    s.SsPhase = 0;
    s.TcStartTime = 36000;
    s.TcStartHour = 10;
    s.TcTime = 1800;
    s.TcDist = 20;
  }
  FixAndTick(36000 + 1000);
  EXPECT_EQ(Caption("PanelBigTime"), v.Get("PanelToTcTm")->Caption);
  EXPECT_EQ(Caption("PanelBigTime"), "13:20 ");
  EXPECT_EQ(v.Get("PanelBigTime")->Color, v.Get("PanelToTcTm")->Color);
  EXPECT_EQ(Find("PanelBigTime")->palette().color(QPalette::WindowText), QColor(0xFFFF00));
  EXPECT_EQ(Caption("LabelBigTimeHead"), "ToTC");
  EXPECT_EQ(Caption("PanelBigToFin"), v.Get("PanelDistToTc")->Caption);

  // The large button marks and flashes with the grey one; Space marks too.
  Click("SpeedButtonBigMark");
  EXPECT_TRUE(session_->State().MarkRequest);
  EXPECT_TRUE(Find("SpeedButtonBigMark")->isHidden());
  EXPECT_TRUE(v.Get("SpeedButtonMark")->Visible == false);
  for (int k = 0; k < 10; ++k) window_->TimerCycleTimer();
  EXPECT_FALSE(Find("SpeedButtonBigMark")->isHidden());
  {
    const FixGuard guard(session_->State());
    session_->State().MarkRequest = false;
  }
  QTest::keyClick(window_.get(), Qt::Key_Space);
  EXPECT_TRUE(session_->State().MarkRequest);
}

// Night: no area of any page is light (the coloured buttons' faces, the GPS
// list's rows painted by day, a message box opened at night), the stage map
// is dark; the day comes back pixel for pixel; the switch is kept in the
// settings file.
TEST_F(BigNightTest, NightLeavesNoLightAreaAndTheDayComesBackExactly) {
  window_->resize(1024, 600);
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  FixAndTick(35999);  // the first fix only sets the clock: the day shows the next
  for (const PageIndex page :
       {kPageStg, kPageBig, kPageData, kPageGps, kPageRecc, kPageLog, kPageReg}) {
    SelectPage(page);
    FixAndTick(36000 + static_cast<int>(page));
    QTest::qWait(10);
    const QImage day = window_->grab().toImage();
    EXPECT_GT(Brightest(day), 0xF0) << page;  // the day has its white figures
    const QImage dayBox = MessageBox();

    Click("SpeedButtonNight");
    EXPECT_TRUE(session_->Night());
    FixAndTick(36000.5 + static_cast<int>(page));
    const QImage night = window_->grab().toImage();
    EXPECT_LE(Brightest(night), 0xA0) << page;
    if (page == kPageStg) {
      const QImage map = Find("PaintBoxSS")->grab().toImage();
      EXPECT_LE(Brightest(map), 0xA0);
    }
    EXPECT_LE(Brightest(MessageBox()), 0xA0) << page;

    QTest::keyClick(window_.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(session_->Night());
    FixAndTick(36000 + static_cast<int>(page));
    QTest::qWait(10);
    EXPECT_EQ(window_->grab().toImage(), day) << page;
    EXPECT_EQ(MessageBox(), dayBox) << page;
  }
  Click("SpeedButtonNight");
  ASSERT_TRUE(session_->SaveFilesAtExit());
  Open();
  EXPECT_TRUE(session_->Night());
  EXPECT_TRUE(Find<QAbstractButton>("SpeedButtonNight")->isChecked());
  EXPECT_LE(Brightest(window_->grab().toImage()), 0xA0);
}

}  // namespace
}  // namespace ordax::test
