// Every control of the design is there by its name, on its page, at its design
// place; the whole layout scales with the window by one factor.
#include <QFontInfo>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "ui/results_model.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

// One control and its expected place. The rectangle is compared with geometry(), so x and y count
// from the control's direct parent, not from the window.
struct Place {
  const char* name;
  const char* page;  // the page or bar the control stands on
  QRect rect;
};

// The places the design gives, in pixels of the 1024 x 571 window.
const Place kPlaces[] = {
    {"PanelClock1", "PanelHeader", {7, 7, 209, 53}},
    {"LabelGpsClock", "PanelHeader", {568, 34, 86, 23}},
    {"LabelGpsOkNg", "PanelHeader", {568, 10, 86, 23}},
    {"LabelGpsIdo", "PanelHeader", {656, 10, 118, 23}},
    {"PanelHeadUp", "PanelHeader", {492, 7, 28, 26}},
    {"PanelSSsta", "TabSheetRecc", {8, 24, 193, 49}},
    {"PanelSSfin", "TabSheetRecc", {8, 80, 229, 49}},
    {"PanelSStm", "TabSheetRecc", {32, 135, 205, 49}},
    {"PanelSSdist", "TabSheetRecc", {8, 216, 132, 49}},
    {"PanelSStrip", "TabSheetRecc", {8, 272, 132, 49}},
    {"PanelDistToFin", "TabSheetRecc", {8, 328, 132, 49}},
    {"PanelCurSpd", "TabSheetRecc", {240, 216, 132, 49}},
    {"PanelSSave", "TabSheetRecc", {240, 272, 132, 49}},
    {"PanelSSmaxSpd", "TabSheetRecc", {240, 328, 132, 49}},
    {"PanelTcSta", "TabSheetRecc", {427, 24, 132, 49}},
    {"PanelTrgTm", "TabSheetRecc", {427, 80, 132, 49}},
    {"PanelTrgTcIn", "TabSheetRecc", {427, 136, 132, 49}},
    {"PanelToTcTm", "TabSheetRecc", {251, 136, 171, 49}},
    {"PanelTrgDist", "TabSheetRecc", {400, 216, 158, 49}},
    {"PanelTcTrip", "TabSheetRecc", {400, 272, 158, 49}},
    {"PanelDistToTc", "TabSheetRecc", {400, 328, 158, 49}},
    {"PanelMapTrip", "TabSheetRecc", {637, 272, 132, 49}},
    {"PanelTrgMap", "TabSheetRecc", {777, 272, 132, 49}},
    {"PanelMapTripStack", "TabSheetRecc", {637, 328, 132, 49}},
    {"PanelDistToMap", "TabSheetRecc", {777, 328, 132, 49}},
    {"PanelSSMapEvent", "TabSheetRecc", {704, 400, 94, 61}},
    {"PanelTcEvent", "TabSheetRecc", {467, 400, 94, 61}},
    {"PanelSs", "TabSheetRecc", {140, 400, 94, 61}},
    {"PaintBoxSS", "TabSheetRecc", {618, 1, 345, 248}},
    {"PanelTrip0", "TabSheetSS", {8, 24, 132, 49}},
    {"PanelTrip1", "TabSheetSS", {8, 80, 132, 49}},
    {"PanelTrip2", "TabSheetSS", {8, 136, 132, 49}},
    {"PanelSStrip2", "TabSheetSS", {184, 24, 132, 49}},
    {"ShapeRec", "TabSheetSS", {322, 32, 33, 33}},
    {"PanelMapTrip2", "TabSheetSS", {184, 136, 132, 49}},
    {"PanelTrgMap2", "TabSheetSS", {324, 136, 132, 49}},
    {"PanelMapTripStack2", "TabSheetSS", {184, 192, 132, 49}},
    {"PanelDistToMap2", "TabSheetSS", {324, 192, 133, 49}},
    {"PaintBoxRecc", "TabSheetSS", {480, 0, 459, 459}},
    {"PanelDataPath", "TabSheetGps", {64, 64, 833, 41}},
    {"ButtonDataPath", "TabSheetGps", {906, 62, 49, 41}},
    {"ButtonURL", "Panel1", {8, 10, 49, 41}},
    {"EditURL", "Panel1", {72, 16, 881, 31}},
};

// Controls whose place the design leaves open; they must exist on their page.
const std::pair<const char*, const char*> kPresent[] = {
    {"SpeedButtonPlus", "PanelHeader"},
    {"SpeedButtonNeutral", "PanelHeader"},
    {"SpeedButtonMinus", "PanelHeader"},
    {"SpeedButtonW", "PanelHeader"},
    {"SpeedButtonZ", "PanelHeader"},
    {"SpeedButtonJrc", "PanelHeader"},
    {"SpeedButtonWrc", "PanelHeader"},
    {"SpeedButtonCurPos", "PanelHeader"},
    {"LabelGpsKeido", "PanelHeader"},
    {"LabelGpsSpd", "PanelHeader"},
    {"LabelGpsElv", "PanelHeader"},
    {"LabelGpsDir", "PanelHeader"},
    {"LabelGpsADN", "PanelHeader"},
    {"LabelFromSsSta", "TabSheetRecc"},
    {"LabelToSSfin", "TabSheetRecc"},
    {"LabelRestMin", "TabSheetRecc"},
    {"LabelTrgAve", "TabSheetRecc"},
    {"LabelCurAve", "TabSheetRecc"},
    {"LabelTrgAveToTc", "TabSheetRecc"},
    {"LabelTotalTrip1", "TabSheetRecc"},
    {"LabelTotalTrip2", "TabSheetRecc"},
    {"LabelMapK", "TabSheetRecc"},
    {"SpeedButtonSta", "TabSheetRecc"},
    {"SpeedButtonFin", "TabSheetRecc"},
    {"SpeedButtonFin2", "TabSheetRecc"},
    {"SpeedButtonTc", "TabSheetRecc"},
    {"SpeedButtonSsMap", "TabSheetRecc"},
    {"SpeedButtonMark", "TabSheetRecc"},
    {"SpeedButtonTrip1", "TabSheetRecc"},
    {"SpeedButtonTrip2", "TabSheetRecc"},
    {"Panel11", "TabSheetRecc"},
    {"LabelTotalTrip12", "TabSheetSS"},
    {"LabelTotalTrip22", "TabSheetSS"},
    {"LabelMapK2", "TabSheetSS"},
    {"SpeedButtonSsSta2", "TabSheetSS"},
    {"SpeedButtonSsFin2", "TabSheetSS"},
    {"SpeedButtonReccMap", "TabSheetSS"},
    {"SpeedButtonTrip", "TabSheetSS"},
    {"SpeedButtonTrip12", "TabSheetSS"},
    {"SpeedButtonTrip22", "TabSheetSS"},
    {"Panel12", "TabSheetSS"},
    {"ButtonGps", "TabSheetGps"},
    {"ListBoxGpsText", "TabSheetGps"},
    {"CheckBoxTest", "TabSheetGps"},
    {"EditPort", "TabSheetGps"},
    {"EditBps", "TabSheetGps"},
    {"CheckBoxMTK", "TabSheetGps"},
    {"Panel1DbgCsv", "TabSheetGps"},
    {"Label25", "TabSheetGps"},
    {"MemoLog", "TabSheetLog"},
    {"StringGridSs", "TabSheetData"},
    {"ButtonSsDatClr", "TabSheetData"},
    {"ButtonSsDatSave", "TabSheetData"},
};

// Climbs the parent chain, so a control nested several containers deep still counts as on the
// page. The climb starts at the parent: a control's own name cannot satisfy the check.
bool OnPage(const QWidget* w, const char* page) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (p->objectName() == QLatin1String(page)) return true;
  }
  return false;
}

using WindowLayoutTest = WindowFixture;

// The window is not shown in this test, so its geometry is expected to be the unscaled design,
// pixel for pixel. Failures are non-fatal, which lets one run report all the misplaced controls by
// name.
TEST_F(WindowLayoutTest, EveryControlStandsOnItsPageAtItsDesignPlace) {
  for (const Place& p : kPlaces) {
    QWidget* w = Find(p.name);
    // Find has already recorded the failure; skipping here avoids a null dereference and lets the
    // rest of the table run.
    if (!w) continue;
    EXPECT_TRUE(OnPage(w, p.page)) << p.name << " is not on " << p.page;
    EXPECT_EQ(w->geometry(), p.rect) << p.name;
  }
  for (const auto& [name, page] : kPresent) {
    QWidget* w = Find(name);
    if (w) {
      EXPECT_TRUE(OnPage(w, page)) << name << " is not on " << page;
    }
  }
  // The hidden ones of the design, and the indicators until a command flashes them.
  for (const char* name : {"EditPort", "EditBps", "CheckBoxMTK", "ShapeRec", "PanelSs",
                           "PanelTcEvent", "PanelSSMapEvent"}) {
    // isHidden() tells whether the control itself was hidden. isVisible() would prove nothing,
    // since it is false for the children of a window that has not been shown.
    EXPECT_TRUE(Find(name)->isHidden()) << name;
  }
}

TEST_F(WindowLayoutTest, PagesCaptionsFontsAndTheStartPage) {
  EXPECT_EQ(window_->windowTitle(), "ORDAX for RALLY CAR Ver1.10");
  QTabWidget* pages = window_->PageControl1();
  EXPECT_EQ(pages->tabPosition(), QTabWidget::East);
  // The Reg and Big pages come last, so that the others keep their places.
  const char* captions[] = {"Stg", "Recc", "GPS", "Log", "Data", "Reg", "Big"};
  // Captions and object names cross over: the tab that reads "Stg" is TabSheetRecc, and the one
  // that reads "Recc" is TabSheetSS. The page column of the tables above uses the object names.
  const char* names[] = {"TabSheetRecc", "TabSheetSS",  "TabSheetGps", "TabSheetLog",
                         "TabSheetData", "TabSheetReg", "TabSheetBig"};
  // Fatal, because the loop below would dereference the null that widget(k) returns for a page
  // that is not there.
  ASSERT_EQ(pages->count(), 7);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(pages->tabText(k), captions[k]);
    EXPECT_EQ(pages->widget(k)->objectName(), names[k]);
  }
  EXPECT_EQ(pages->currentIndex(), kPageGps);

  // Panels: black, bold 37 px; the clock pale yellow 43 px.
  auto* stm = Find<QLabel>("PanelSStm");
  EXPECT_EQ(stm->font().pixelSize(), 37);
  EXPECT_TRUE(stm->font().bold());
  EXPECT_EQ(stm->palette().color(QPalette::Window), QColor(0, 0, 0));
  EXPECT_EQ(stm->palette().color(QPalette::WindowText), QColor(0x80, 0xFF, 0xFF));
  EXPECT_EQ(stm->text(), "0:00:00.0 ");
  // Tested as a bit, since the alignment value may carry a vertical flag as well.
  EXPECT_TRUE(stm->alignment() & Qt::AlignRight);
  auto* clock = Find<QLabel>("PanelClock1");
  EXPECT_EQ(clock->font().pixelSize(), 43);
  EXPECT_EQ(clock->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x9D));
  EXPECT_EQ(Find<QLabel>("LabelGpsOkNg")->font().pixelSize(), 19);
  // The fixture hands the session this host with a scheme in front; the tooltip is expected to
  // show it without.
  EXPECT_EQ(Find("SpeedButtonCurPos")->toolTip(), "maps.example");
  // Tahoma, or DejaVu Sans where Tahoma is missing.
  const QString family = QFontInfo(stm->font()).family();
  // QFontInfo names the font the system really matched, whereas font().family() would only repeat
  // the one that was asked for.
  EXPECT_TRUE(family == "Tahoma" || family == "DejaVu Sans") << family.toStdString();

  auto* grid = Find<QTableView>("StringGridSs");
  // Fatal, so that a wrong column count ends the test before c is used to index
  // kResultsColumnWidths.
  ASSERT_EQ(grid->model()->columnCount(), 7);
  EXPECT_EQ(grid->model()->rowCount(), 50);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(grid->columnWidth(c), kResultsColumnWidths[c]) << c;
  EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 30);
  EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), "Note");
}

TEST_F(WindowLayoutTest, TheLayoutScalesByOneFactor) {
  window_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  // Shown, it fits itself to its screen; then the user makes it larger.
  PumpFor(50ms);
  // The pumping above must come first: a fit to the screen still pending at this point could
  // replace the new size after it is set.
  window_->resize(1280, 800);
  ASSERT_DOUBLE_EQ(window_->Scale(), 1.25);
  // From {32, 135, 205, 49} come 40, 168.75, 256.25 and 61.25, so positions are rounded as well as
  // sizes.
  EXPECT_EQ(Find("PanelSStm")->geometry(), QRect(40, 169, 256, 61));
  EXPECT_EQ(Find("PaintBoxRecc")->geometry(), QRect(600, 0, 574, 574));
  // 37 x 1.25 = 46.25 gives 46, and for the clock 43 x 1.25 = 53.75 gives 54.
  EXPECT_EQ(Find<QLabel>("PanelSStm")->font().pixelSize(), 46);
  EXPECT_EQ(Find<QLabel>("PanelClock1")->font().pixelSize(), 54);
  EXPECT_EQ(Find<QTableView>("StringGridSs")->columnWidth(6), 315);
  // The scaled design fills the width and is centred in the height left over.
  EXPECT_EQ(Find("FormMainClient")->geometry(), QRect(0, 43, 1280, 714));
}

// A control the display logic writes but the window does not have is a fault
// of the build, which a debug build stops on with its name.
TEST_F(WindowLayoutTest, AViewNameWithoutAWidgetStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is compiled into debug builds only";
#else
  // The threadsafe style starts the test program afresh for the child instead of carrying on from
  // a bare fork, which would lack any other threads of this process. SetUp therefore runs again in
  // the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs only in the child, so the added view does not reach this process's session. The
  // child must die and its error output must match the pattern; returning normally from
  // ShowViews() fails the test.
  EXPECT_DEATH(
      {
        session_->View().Add("PanelNowhere", Design(""));
        window_->ShowViews();
      },
      "no widget named PanelNowhere");
#endif
}

}  // namespace
}  // namespace ordax::test
