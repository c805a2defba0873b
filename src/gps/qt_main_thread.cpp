#include "gps/qt_main_thread.h"

#include <QMetaObject>
#include <QThread>

namespace ordax {

QtMainThread::QtMainThread() = default;

QtMainThread::~QtMainThread() {
  // A worker still waiting would otherwise wait for ever.
  ServePending();
}

void QtMainThread::SetMessageHandler(MessageHandler handler) {
  handler_ = std::move(handler);
}

bool QtMainThread::OnMainThread() const {
  return QThread::currentThread() == context_.thread();
}

void QtMainThread::RunAndWait(const std::function<void()>& work) {
  if (OnMainThread()) {
    work();
    return;
  }
  Job job{&work};
  {
    std::lock_guard<std::mutex> guard(lock_);
    pending_.push_back(&job);
  }
  QMetaObject::invokeMethod(
      &context_, [this] { ServePending(); }, Qt::QueuedConnection);
  std::unique_lock<std::mutex> guard(lock_);
  doneCv_.wait(guard, [&job] { return job.done; });
}

void QtMainThread::Post(unsigned message) {
  QMetaObject::invokeMethod(
      &context_,
      [this, message] {
        if (handler_) handler_(message);
      },
      Qt::QueuedConnection);
}

void QtMainThread::ServePending() {
  for (;;) {
    Job* job = nullptr;
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (pending_.empty()) return;
      job = pending_.front();
      pending_.pop_front();
    }
    (*job->work)();
    {
      std::lock_guard<std::mutex> guard(lock_);
      job->done = true;
    }
    doneCv_.notify_all();
  }
}

}  // namespace ordax
