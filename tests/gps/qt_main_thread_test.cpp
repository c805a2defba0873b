#include "gps/qt_main_thread.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

#include "qt_pump.h"
#include "support/time_out.h"

namespace ordax {
namespace {

using std::chrono_literals::operator""s;

TEST(QtMainThread, RunAndWaitRunsTheWorkOnTheMainThreadBeforeReturning) {
  QtMainThread main;
  QThread* const mainThread = QThread::currentThread();
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  bool ranBeforeReturn = false;
  std::thread worker([&] {
    main.RunAndWait([&] { ranOnMain = QThread::currentThread() == mainThread; });
    ranBeforeReturn = ranOnMain.load();
    returned = true;
  });
  EXPECT_TRUE(test::PumpUntil([&] { return returned.load(); }, test::kTimeOut));
  worker.join();
  EXPECT_TRUE(ranOnMain);
  EXPECT_TRUE(ranBeforeReturn);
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

TEST(QtMainThread, WaitingForAWorkerWhileServingDoesNotDeadlock) {
  QtMainThread main;
  std::atomic<bool> waiting{false};
  bool served = false;
  std::thread worker([&] {
    waiting = true;
    main.RunAndWait([&] { served = true; });
  });
  while (!waiting) std::this_thread::yield();
  // The main thread now waits for the worker without running its event loop,
  // as ClosePort does; only ServePending lets the worker finish.
  const auto deadline = std::chrono::steady_clock::now() + test::kTimeOut;
  std::atomic<bool> finished{false};
  std::thread joiner([&] {
    worker.join();
    finished = true;
  });
  while (!finished && std::chrono::steady_clock::now() < deadline) {
    main.ServePending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(finished) << "the worker never returned from RunAndWait";
  joiner.join();
  EXPECT_TRUE(served);
}

}  // namespace
}  // namespace ordax
