#include "gps/receive_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/gps_line_list.h"

namespace ordax {
namespace {

// Runs hand-over work at once and records what is posted.
class InlineMainThread final : public MainThread {
 public:
  void RunAndWait(const std::function<void()>& work) override { work(); }
  void Post(unsigned message) override { posted.push_back(message); }
  void ServePending() override {}
  std::vector<unsigned> posted;
};

class ReceivePathTest : public testing::Test {
 protected:
  ReceivePathTest() : path(&main) {
    path.SetSentenceSink(
        [this](std::string_view l) { events.push_back("process " + std::string(l)); });
    path.SetMtkSink([this](std::string_view l) { events.push_back("mtk " + std::string(l)); });
    path.SetDisplay([this](const std::string& l) { events.push_back("show " + l); });
  }
  void Feed(const std::string& bytes) { path.Receive(bytes.data(), bytes.size()); }

  InlineMainThread main;
  ReceivePath path;
  std::vector<std::string> events;
};

TEST_F(ReceivePathTest, DispatchesByTalkerShowingEachGnssLineBeforeProcessingIt) {
  Feed(
      "$PMTK001,300,3*33\r\n$GPGSV,1,1,00*79\r\n$GLGSV,1,1,00*65\r\n$GNRMC,1*00\r\n$PSRF1\r\n"
      "$BDGSA,1\r\n$IIRMC,1\r\n$GXRMC,1\r\n");
  const std::vector<std::string> expected = {
      "mtk $PMTK001,300,3*33",    "show $GPGSV,1,1,00*79",
      "process $GPGSV,1,1,00*79", "show $GLGSV,1,1,00*65",
      "process $GLGSV,1,1,00*65", "show $GNRMC,1*00",
      "process $GNRMC,1*00",      "show $BDGSA,1",
      "process $BDGSA,1",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(path.LastGpsLine(), "$BDGSA,1");
}

TEST_F(ReceivePathTest, BytesReadWhilePausedAreDiscardedWithTheLineTheyCut) {
  Feed("$GPRMC,1");
  path.SetRxPause(true);
  Feed(",2\r\n$GPGGA,3\r\n");
  path.SetRxPause(false);
  // The rest of another sentence must not complete the cut "$GPRMC,1".
  Feed(",4\r\n$GPGGA,5\r\n");
  const std::vector<std::string> expected = {"show $GPGGA,5", "process $GPGGA,5"};
  EXPECT_EQ(events, expected);
}

TEST_F(ReceivePathTest, ReopenedPortDoesNotContinueTheLineBegunBefore) {
  Feed("$GPRMC,123519,A,48");
  path.Resync();  // what OpenPort does
  Feed("07.038,N,01131.000,E\r\n$GPGGA,5\r\n");
  const std::vector<std::string> expected = {"show $GPGGA,5", "process $GPGGA,5"};
  EXPECT_EQ(events, expected);
}

TEST(GpsLineList, KeepsTheNewestNineNewestFirst) {
  GpsLineList list;
  for (int k = 1; k <= 12; ++k) list.Insert("$GP" + std::to_string(k));
  ASSERT_EQ(list.Lines().size(), 9u);
  EXPECT_EQ(list.Lines().front(), "$GP12");
  EXPECT_EQ(list.Lines().back(), "$GP4");
  EXPECT_TRUE(list.ScrollToTop());
}

}  // namespace
}  // namespace ordax
