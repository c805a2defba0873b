#include "gps/receive_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gps/gps_line_list.h"
#include "support/time_out.h"

namespace ordax {
namespace {

using namespace std::chrono_literals;

class ReceivePathTest : public testing::Test {
 protected:
  ReceivePathTest() {
    path.SetSentenceSink(
        [this](std::string_view l) { events.push_back("process " + std::string(l)); });
    path.SetMtkSink([this](std::string_view l) { events.push_back("mtk " + std::string(l)); });
  }
  void Feed(const std::string& bytes) { path.Receive(bytes.data(), bytes.size()); }

  ReceivePath path;
  std::vector<std::string> events;
};

TEST_F(ReceivePathTest, DispatchesByTalkerKeepingEachGnssLineForTheList) {
  Feed(
      "$PMTK001,300,3*33\r\n$GPGSV,1,1,00*79\r\n$GLGSV,1,1,00*65\r\n$GNRMC,1*00\r\n$PSRF1\r\n"
      "$BDGSA,1\r\n$IIRMC,1\r\n$GXRMC,1\r\n");
  const std::vector<std::string> expected = {
      "mtk $PMTK001,300,3*33", "process $GPGSV,1,1,00*79", "process $GLGSV,1,1,00*65",
      "process $GNRMC,1*00",   "process $BDGSA,1",
  };
  EXPECT_EQ(events, expected);
  EXPECT_EQ(path.LastGpsLine(), "$BDGSA,1");
  EXPECT_EQ(path.Lines().Lines(),
            (std::vector<std::string>{"$BDGSA,1", "$GNRMC,1*00", "$GLGSV,1,1,00*65",
                                      "$GPGSV,1,1,00*79"}));
}

TEST_F(ReceivePathTest, BytesReadWhilePausedAreDiscardedWithTheLineTheyCut) {
  Feed("$GPRMC,1");
  path.SetRxPause(true);
  Feed(",2\r\n$GPGGA,3\r\n");
  path.SetRxPause(false);
  // The rest of another sentence must not complete the cut "$GPRMC,1".
  Feed(",4\r\n$GPGGA,5\r\n");
  EXPECT_EQ(events, std::vector<std::string>{"process $GPGGA,5"});
  EXPECT_EQ(path.Lines().Lines(), std::vector<std::string>{"$GPGGA,5"});
}

TEST_F(ReceivePathTest, ReopenedPortDoesNotContinueTheLineBegunBefore) {
  Feed("$GPRMC,123519,A,48");
  path.Resync();  // what OpenPort does
  Feed("07.038,N,01131.000,E\r\n$GPGGA,5\r\n");
  EXPECT_EQ(events, std::vector<std::string>{"process $GPGGA,5"});
}

// The window's tick looks only at the list's count: it must move with every
// line kept and with nothing else. Held lines (a port listened to in the
// search) are neither kept nor processed, yet still become LastGpsLine.
TEST_F(ReceivePathTest, TheListsCountMovesWithEachKeptLineOnly) {
  Feed("$GPGGA,1\r\n$GNRMC,2\r\n$PMTK001,300,3*33\r\n$PSRF1\r\n");
  EXPECT_EQ(path.Lines().Count(), 2u);
  path.SetHeld(true);
  Feed("$GPGGA,3\r\n");
  EXPECT_EQ(path.LastGpsLine(), "$GPGGA,3");
  path.SetHeld(false);
  EXPECT_EQ(path.Lines().Count(), 2u);
  Feed("$GPGGA,5\r\n");
  EXPECT_EQ(path.Lines().Count(), 3u);
  EXPECT_EQ(path.Lines().Lines(), (std::vector<std::string>{"$GPGGA,5", "$GNRMC,2", "$GPGGA,1"}));
  EXPECT_EQ(events, (std::vector<std::string>{"process $GPGGA,1", "process $GNRMC,2",
                                              "mtk $PMTK001,300,3*33", "process $GPGGA,5"}));
}

// Once SetRxPause(true) has returned, no sentence is processed and no line
// kept: the pause waits for the sentence being processed, and nothing after it
// gets through, neither what was read with it nor what is read later. Many
// rounds, as a pause that does not wait loses the race only some of the time.
TEST(ReceivePathPause, RaisedWhileASentenceIsProcessedItWaitsAndNothingFollows) {
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ReceivePath path;
    std::mutex lock;
    std::condition_variable cv;
    bool inSink = false, release = false;
    std::atomic<int> processed{0};
    std::atomic<bool> processedWhilePaused{false};
    path.SetSentenceSink([&](std::string_view) {
      if (path.RxPause()) processedWhilePaused = true;
      if (processed.fetch_add(1) == 0) {
        std::unique_lock<std::mutex> guard(lock);
        inSink = true;
        cv.notify_all();
        cv.wait(guard, [&] { return release; });
      }
    });
    std::thread rx([&] {
      const std::string bytes = "$GPRMC,1\r\n$GPGGA,2\r\n";
      path.Receive(bytes.data(), bytes.size());
    });
    {
      std::unique_lock<std::mutex> guard(lock);
      ASSERT_TRUE(cv.wait_for(guard, test::kTimeOut, [&] { return inSink; }));
    }
    std::atomic<bool> pauseReturned{false};
    int processedAtReturn = 0;
    uint64_t keptAtReturn = 0;
    std::thread pauser([&] {
      path.SetRxPause(true);
      processedAtReturn = processed;
      keptAtReturn = path.Lines().Count();
      pauseReturned = true;
    });
    std::this_thread::sleep_for(round % 2 ? 1ms : 0ms);
    const bool returnedEarly = pauseReturned;
    {
      std::lock_guard<std::mutex> guard(lock);
      release = true;
    }
    cv.notify_all();
    pauser.join();
    rx.join();
    const std::string later = "$GPGGA,3\r\n";
    path.Receive(later.data(), later.size());

    EXPECT_FALSE(returnedEarly) << "the pause returned while a sentence was processed";
    EXPECT_FALSE(processedWhilePaused);
    EXPECT_EQ(processed, processedAtReturn);
    EXPECT_EQ(path.Lines().Count(), keptAtReturn);
    if (HasFailure()) break;
  }
}

TEST(GpsLineList, KeepsTheNewestNineAndTellsWhatCameSinceTheLastLook) {
  GpsLineList list;
  uint64_t seen = 0;
  bool overflowed = false;
  EXPECT_TRUE(list.Since(seen, overflowed).empty());
  list.Insert("$GP1");
  list.Insert("$GP2");
  EXPECT_EQ(list.Since(seen, overflowed), (std::vector<std::string>{"$GP2", "$GP1"}));
  EXPECT_FALSE(overflowed);
  EXPECT_TRUE(list.Since(seen, overflowed).empty());
  for (int k = 3; k <= 14; ++k) list.Insert("$GP" + std::to_string(k));
  const std::vector<std::string> since = list.Since(seen, overflowed);
  EXPECT_TRUE(overflowed);  // 12 new lines, only 9 kept
  ASSERT_EQ(since.size(), 9u);
  EXPECT_EQ(since.front(), "$GP14");
  EXPECT_EQ(since.back(), "$GP6");
  EXPECT_EQ(list.Lines(), since);
  EXPECT_EQ(list.Count(), 14u);
}

}  // namespace
}  // namespace ordax
