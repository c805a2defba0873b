// The GPS page against ordax-gpssim on a pseudo-terminal: "open" finds and
// configures the receiver, the list shows its sentences, "close" ends the link.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "../gps/sim_process.h"
#include "support/time_out.h"
#include "window_fixture.h"

namespace ordax::test {
namespace {

class GpsPageTest : public WindowFixture {
 protected:
  void SetUp() override {}
  bool Connected() {
    const FixGuard guard(session_->State());
    return session_->State().GpsConnected;
  }
  int ListedLines() const {
    auto* list = Find<QListWidget>("ListBoxGpsText");
    int n = 0;
    for (int k = 0; k < list->count(); ++k) n += list->item(k)->text().startsWith("$GP");
    return n;
  }
};

TEST_F(GpsPageTest, OpenConnectsAndConfiguresTheReceiverAndCloseEndsTheLink) {
  SimProcess sim(dir_.File("gps"), dir_.File("gps.log"), {});
  ASSERT_TRUE(sim.Started());
  Open({sim.Link()});
  window_->show();
  auto* gps = Find<QPushButton>("ButtonGps");
  auto* dataPath = Find<QPushButton>("ButtonDataPath");
  ASSERT_EQ(gps->text(), "open");

  Click("ButtonGps");
  EXPECT_FALSE(dataPath->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return Connected(); }, 15s)) << "no connection";
  EXPECT_EQ(gps->text(), "close");
  EXPECT_TRUE(gps->isEnabled());
  EXPECT_FALSE(dataPath->isEnabled());
  // The header names the kind, the page where it was found.
  EXPECT_EQ(Find<QLabel>("LabelGpsKind")->text(), "MTK");
  EXPECT_EQ(Find<QLabel>("LabelGpsSearch")->text(), QString::fromStdString("MTK on " + sim.Link()));
  // The configuration batch reaches the receiver, its last command too.
  EXPECT_TRUE(
      sim.WaitFor("rx", "PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0", 1, test::kTimeOut));
  // The list fills with the newest nine sentences while the page shows.
  ASSERT_TRUE(PumpUntil([&] { return ListedLines() == 9; }, test::kTimeOut));
  EXPECT_TRUE(dialogs_.notices.empty());

  // Close lowers the receive side at once and closes the port after its settle
  // wait, with the main loop running.
  Click("ButtonGps");
  EXPECT_FALSE(Connected());
  ASSERT_TRUE(PumpUntil([&] { return !window_->Link().IsOpen(); }, 5s)) << "port still open";
  EXPECT_EQ(gps->text(), "open");
  EXPECT_TRUE(dataPath->isEnabled());
  EXPECT_EQ(Find<QLabel>("LabelGpsKind")->text(), "");
}

TEST_F(GpsPageTest, NoReceiverAnsweringShowsTheFailureNoticeAndLeavesTheButtonsEnabled) {
  // A port with nothing behind it: neither the MTK question nor listening finds anything.
  SimProcess sim(dir_.File("gps"), dir_.File("gps.log"), {"--mute"});
  ASSERT_TRUE(sim.Started());
  Open({sim.Link()});
  Click("ButtonGps");
  ASSERT_TRUE(PumpUntil([&] { return !dialogs_.notices.empty(); }, 20s));
  EXPECT_EQ(Find<QLabel>("LabelGpsSearch")->text(), "no receiver found");
  EXPECT_EQ(dialogs_.notices[0], ConnectionSequence::kFailureText);
  EXPECT_EQ(Caption("ButtonGps"), "open");
  EXPECT_TRUE(Find("ButtonGps")->isEnabled());
  EXPECT_TRUE(Find("ButtonDataPath")->isEnabled());
  EXPECT_FALSE(Connected());
}

}  // namespace
}  // namespace ordax::test
