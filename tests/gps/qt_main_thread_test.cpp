/*
 * Checks that messages posted from another thread wait for the main thread's event loop, arrive
 * there in order, and are dropped if their receiver is destroyed first.
 */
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

TEST(QtMainThread, PostedMessagesArriveInOrderOnTheMainThread) {
  QtMainThread main;
  QThread* const mainThread = QThread::currentThread();
  std::vector<unsigned> got;
  bool allOnMain = true;
  // The handler runs in this thread while it pumps, so the captured variables need no lock.
  main.SetMessageHandler([&](unsigned m) {
    got.push_back(m);
    allOnMain = allOnMain && QThread::currentThread() == mainThread;
  });
  std::thread worker([&] {
    main.Post(FirmwareMsg);
    main.Post(QueueDrainedMsg);
  });
  worker.join();  // returned without the event loop running
  EXPECT_TRUE(got.empty());
  EXPECT_TRUE(test::PumpUntil([&] { return got.size() == 2; }, test::kTimeOut));
  EXPECT_EQ(got, (std::vector<unsigned>{FirmwareMsg, QueueDrainedMsg}));
  EXPECT_TRUE(allOnMain);
}

TEST(QtMainThread, AMessageStillQueuedWhenItGoesNeverRuns) {
  bool ran = false;
  {
    auto main = std::make_unique<QtMainThread>();
    main->SetMessageHandler([&](unsigned) { ran = true; });
    std::thread worker([&] { main->Post(FirmwareMsg); });
    // The join makes sure the message is queued before the scope ends and destroys the receiver.
    worker.join();
  }
  // Pumping gives a leftover message its chance to run.
  test::PumpFor(std::chrono::milliseconds(50));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace ordax
