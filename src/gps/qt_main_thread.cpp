/*
 * Queues each message as a lambda on context_'s thread; the handler is looked up when it runs, not
 * when posted.
 */
#include "gps/qt_main_thread.h"

#include <QMetaObject>

namespace ordax {

void QtMainThread::SetMessageHandler(MessageHandler handler) {
  handler_ = std::move(handler);
}

void QtMainThread::Post(unsigned message) {
  QMetaObject::invokeMethod(
      &context_,
      [this, message] {
        if (handler_) handler_(message);
      },
      Qt::QueuedConnection);
}

}  // namespace ordax
