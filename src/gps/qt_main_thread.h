#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "gps/main_thread.h"

namespace ordax {

// MainThread over the Qt event loop of the thread that creates it. RunAndWait is a
// blocking queued call: the work is queued to the event loop and the worker waits
// for it. The wait is our own rather than Qt::BlockingQueuedConnection so that
// ServePending can run the work from inside another wait of the main thread.
class QtMainThread final : public MainThread {
 public:
  using MessageHandler = std::function<void(unsigned message)>;

  QtMainThread();
  ~QtMainThread() override;

  // Where posted messages go; runs on the main thread.
  void SetMessageHandler(MessageHandler handler);

  void RunAndWait(const std::function<void()>& work) override;
  void Post(unsigned message) override;
  void ServePending() override;

 private:
  struct Job {
    const std::function<void()>* work;
    bool done = false;
  };

  bool OnMainThread() const;

  QObject context_;
  MessageHandler handler_;
  std::mutex lock_;
  std::condition_variable doneCv_;
  std::deque<Job*> pending_;
};

}  // namespace ordax
