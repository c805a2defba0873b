#include "gps/qt_main_thread.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <memory>
#include <thread>

#include "qt_pump.h"
#include "support/time_out.h"

namespace ordax {
namespace {

using std::chrono_literals::operator""s;

TEST(QtMainThread, QueuedWorkRunsLaterOnTheMainThreadInOrder) {
  QtMainThread main;
  QThread* const mainThread = QThread::currentThread();
  std::vector<int> ran;
  bool allOnMain = true;
  std::thread worker([&] {
    for (int k = 0; k < 3; ++k) {
      main.Queue([&, k] {
        ran.push_back(k);
        allOnMain = allOnMain && QThread::currentThread() == mainThread;
      });
    }
  });
  worker.join();  // returned without the event loop running
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(test::PumpUntil([&] { return ran.size() == 3; }, test::kTimeOut));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(allOnMain);
}

TEST(QtMainThread, PostedMessagesArriveInOrderOnTheMainThread) {
  QtMainThread main;
  std::vector<unsigned> got;
  main.SetMessageHandler([&](unsigned m) { got.push_back(m); });
  std::thread worker([&] {
    main.Post(FirmwareMsg);
    main.Post(QueueDrainedMsg);
  });
  worker.join();
  EXPECT_TRUE(got.empty());  // nothing runs outside the event loop
  EXPECT_TRUE(test::PumpUntil([&] { return got.size() == 2; }, test::kTimeOut));
  EXPECT_EQ(got, (std::vector<unsigned>{FirmwareMsg, QueueDrainedMsg}));
}

TEST(QtMainThread, WorkStillQueuedWhenItGoesNeverRuns) {
  bool ran = false;
  {
    auto main = std::make_unique<QtMainThread>();
    std::thread worker([&] { main->Queue([&] { ran = true; }); });
    worker.join();
  }
  test::PumpFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ordax
