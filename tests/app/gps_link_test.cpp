// The GPS page against ordax-gpssim on a pseudo-terminal, with the link wired
// as the program wires it: "open" finds and configures the receiver, the list
// shows its sentences while the page shows, "close" ends the link.
#include "app/gps_link.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <thread>

#include "gps/sim_process.h"
#include "support/time_out.h"
#include "ui/window_fixture.h"

namespace ordax::test {
namespace {

class GpsLinkTest : public WindowFixture {
 protected:
  void SetUp() override {}
  void Open(std::vector<std::string> ports) {
    gps_.reset();
    WindowFixture::Open();
    gps_ = std::make_unique<GpsLink>(*session_, *window_, dialogs_,
                                     PortScan{{}, std::move(ports), {}, {}});
  }
  void TearDown() override {
    gps_.reset();
    window_.reset();
  }
  bool Connected() {
    const FixGuard guard(session_->State());
    return session_->State().GpsConnected;
  }
  std::vector<std::string> Rows() const { return window_->GpsList().Rows(); }
  int ListedLines() const {
    int n = 0;
    for (const std::string& row : Rows()) n += row.rfind("$GP", 0) == 0;
    return n;
  }

  std::unique_ptr<GpsLink> gps_;
};

TEST_F(GpsLinkTest, OpenConnectsAndConfiguresTheReceiverAndCloseEndsTheLink) {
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
  ASSERT_TRUE(PumpUntil([&] { return !gps_->Link().IsOpen(); }, 5s)) << "port still open";
  EXPECT_EQ(gps->text(), "open");
  EXPECT_TRUE(dataPath->isEnabled());
  EXPECT_EQ(Find<QLabel>("LabelGpsKind")->text(), "");
}

// Hidden, the list is left alone while the sentences go on; opened, it shows
// the newest nine at once, before the event loop has run again.
TEST_F(GpsLinkTest, TheListFollowsTheLinesOnlyWhileTheGpsPageShows) {
  SimProcess sim(dir_.File("gps"), dir_.File("gps.log"), {});
  ASSERT_TRUE(sim.Started());
  Open({sim.Link()});
  gps_->ButtonGpsClick();
  ASSERT_TRUE(PumpUntil([&] { return ListedLines() == 9; }, 15s));

  SelectPage(kPageStg);
  const std::vector<std::string> hidden = Rows();
  const uint64_t before = gps_->Link().GpsLines().Count();
  ASSERT_TRUE(PumpUntil([&] { return gps_->Link().GpsLines().Count() >= before + 12; }, kTimeOut));
  EXPECT_EQ(Rows(), hidden);

  SelectPage(kPageGps);
  EXPECT_EQ(Rows(), gps_->Link().GpsLines().Lines());
  EXPECT_NE(Rows(), hidden);
  // And one row a line from then on, newest on top.
  const std::vector<std::string> opened = Rows();
  ASSERT_TRUE(PumpUntil([&] { return Rows() != opened; }, kTimeOut));
  const std::vector<std::string> next = Rows();
  const auto moved = std::find(next.begin(), next.end(), opened.front()) - next.begin();
  ASSERT_GT(moved, 0);
  EXPECT_TRUE(std::equal(opened.begin(), opened.end() - moved, next.begin() + moved));
  gps_->ButtonGpsClick();
  EXPECT_TRUE(PumpUntil([&] { return !gps_->Link().IsOpen(); }, 5s));
}

// The route of a line to the list, lines written to a pty the link reads:
// what the receive thread keeps reaches the rows at the next tick and never by
// itself; hidden, the tick leaves the rows alone; opened, the page shows what
// came at once; across the page's opening and closing no line is lost or
// shown twice.
TEST_F(GpsLinkTest, TheTickShowsTheLinesThatCameWhileThePageShowsEachOnce) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  grantpt(master);
  unlockpt(master);
  termios raw{};
  tcgetattr(master, &raw);
  cfmakeraw(&raw);
  tcsetattr(master, TCSANOW, &raw);
  char slave[128] = {};
  ptsname_r(master, slave, sizeof slave);
  Open({slave});
  ASSERT_TRUE(gps_->Link().OpenPort(slave, "115200"));
  const GpsLineList& lines = gps_->Link().GpsLines();
  // Written and kept by the receive thread, the main thread's loop not running.
  auto keep = [&](int from, int to) {
    std::string bytes;
    for (int k = from; k <= to; ++k) bytes += "$GPGGA," + std::to_string(k) + "\r\n";
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const auto deadline = std::chrono::steady_clock::now() + kTimeOut;
    while (lines.Count() < static_cast<uint64_t>(to) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(lines.Count(), static_cast<uint64_t>(to));
  };
  // The newest first, `to` down to `from`, then blank rows.
  auto rows = [](int to, int from) {
    std::vector<std::string> r;
    for (int k = to; k >= from && r.size() < GpsListBox::kRows; --k) {
      r.push_back("$GPGGA," + std::to_string(k));
    }
    r.resize(GpsListBox::kRows);
    return r;
  };
  auto tick = [&] {
    window_->TimerCycleTimer();
    window_->StopCycle();
  };
  ASSERT_EQ(session_->SelectedPage(), kPageGps);
  window_->StopCycle();

  keep(1, 3);
  PumpFor(100ms);  // the event loop alone shows nothing
  EXPECT_EQ(Rows(), rows(0, 1));
  tick();
  EXPECT_EQ(Rows(), rows(3, 1));
  tick();
  EXPECT_EQ(Rows(), rows(3, 1));

  SelectPage(kPageStg);
  keep(4, 6);
  tick();
  SelectPage(kPageGps);  // at once, before any tick
  EXPECT_EQ(Rows(), rows(6, 1));
  keep(7, 7);
  SelectPage(kPageStg);
  SelectPage(kPageGps);
  EXPECT_EQ(Rows(), rows(7, 1));
  tick();
  EXPECT_EQ(Rows(), rows(7, 1));

  // More than the rows while hidden: the newest nine.
  SelectPage(kPageLog);
  keep(8, 30);
  SelectPage(kPageGps);
  EXPECT_EQ(Rows(), rows(30, 22));
  // The link's own news shows at once, between the lines.
  gps_->ShowLinkLine("lost");
  EXPECT_EQ(Rows().front(), "lost");
  keep(32, 32);
  tick();
  std::vector<std::string> expected = rows(30, 24);
  expected.resize(GpsListBox::kRows - 2);
  expected.insert(expected.begin(), {"$GPGGA,32", "lost"});
  EXPECT_EQ(Rows(), expected);
  gps_->ClosePort();
  close(master);
}

TEST_F(GpsLinkTest, NoReceiverAnsweringShowsTheFailureNoticeAndLeavesTheButtonsEnabled) {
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
