// The companion's window offscreen: its caption, the newest records on top,
// the status line, and a new block of the car taking the old one's place.
#include "feedview/feed_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableWidget>

#include "feed_block_rig.h"

namespace ordax {
namespace {

QString Cell(QTableWidget* t, int row, int col) {
  return t->item(row, col) != nullptr ? t->item(row, col)->text() : QString("<none>");
}

TEST(FeedWindow, ShowsTheNewestRecordsOnTopAndFollowsANewBlock) {
  const std::string name = test::FeedTestName();
  FeedFollower follower(name);
  FeedWindow window(follower);
  window.show();
  EXPECT_EQ(window.windowTitle(), "ORDAX transceiver");
  auto* status = window.findChild<QLabel*>("FeedStatus");
  auto* table = window.findChild<QTableWidget*>("FeedTable");
  ASSERT_NE(status, nullptr);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(window.findChild<QWidget*>("FeedPlot"), nullptr);
  EXPECT_TRUE(status->text().endsWith("waiting for the car")) << status->text().toStdString();
  EXPECT_EQ(table->rowCount(), 0);

  auto car = std::make_unique<test::CarBlock>(name);
  for (int k = 0; k < 25; ++k) {
    car->Append(test::FeedAt(9, k / 20, k * 3 % 60, 35.0L + k / 1000.0L, 137.0L, 30, k / 20 * 2));
  }
  window.PollNow();
  ASSERT_EQ(table->rowCount(), FeedWindow::kNewestRows);
  EXPECT_EQ(Cell(table, 0, 0), "09:01:12");
  EXPECT_EQ(Cell(table, 0, 1), "35.0240000");
  EXPECT_EQ(Cell(table, 0, 2), "137.0000000");
  EXPECT_EQ(Cell(table, 0, 3), "30.0");
  EXPECT_EQ(Cell(table, 0, 4), "SS / recce");
  EXPECT_EQ(Cell(table, 19, 0), "09:00:15");
  EXPECT_EQ(Cell(table, 19, 4), "liaison");
  EXPECT_EQ(status->text().toStdString(), name + ": 25 records, next slot 25, last written 09:01");
  window.grab();  // paints the plot

  car->Close();
  window.PollNow();
  EXPECT_TRUE(status->text().endsWith("(the car has ended)")) << status->text().toStdString();
  EXPECT_EQ(table->rowCount(), FeedWindow::kNewestRows);

  test::CarBlock next(name);
  next.Append(test::FeedAt(11, 0, 0, 36.0L, 138.0L, 0, 0));
  window.PollNow();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(Cell(table, 0, 0), "11:00:00");
  EXPECT_EQ(status->text().toStdString(), name + ": 1 records, next slot 1, last written 11:00");

  // A value no drive gives, from a damaged block: marked, in red.
  next.Append(test::FeedAt(11, 0, 3, 1.18e4932L, 138.0L, 1e300L, 0));
  window.PollNow();
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(Cell(table, 0, 1), "corrupt");
  EXPECT_EQ(Cell(table, 0, 2), "138.0000000");
  EXPECT_EQ(Cell(table, 0, 3), "corrupt");
  EXPECT_EQ(table->item(0, 1)->foreground().color(), QColor(Qt::red));
  window.grab();  // the plot leaves the record out
}

}  // namespace
}  // namespace ordax

int main(int argc, char** argv) {
  // Set before the application starts, so that test discovery needs no display either.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
