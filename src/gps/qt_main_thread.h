#pragma once

#include <QObject>
#include <functional>

#include "gps/main_thread.h"

namespace ordax {

// MainThread over the Qt event loop of the thread that creates it: messages
// queued into that loop. What is still queued when this goes is dropped.
class QtMainThread final : public MainThread {
 public:
  using MessageHandler = std::function<void(unsigned message)>;

  // Where posted messages go; runs on the main thread.
  void SetMessageHandler(MessageHandler handler);

  void Post(unsigned message) override;

 private:
  QObject context_;
  MessageHandler handler_;
};

}  // namespace ordax
