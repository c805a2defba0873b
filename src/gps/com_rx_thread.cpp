#include "gps/com_rx_thread.h"

namespace ordax {

void TComRxThred::Start() {
  // A thread started before would not be woken by the jthread's own stop.
  Join();
  deviceGone_.store(false, std::memory_order_release);
  thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void TComRxThred::RequestStop() {
  // Once per thread: a second request (Join, the destructor) wakes nothing.
  if (!thread_.request_stop()) return;
  port_.Interrupt();
  idle_.notify_all();
}

void TComRxThred::Join() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void TComRxThred::Execute(std::stop_token stop) {
  // The driver's input queue is 4096 bytes; one read takes whatever is waiting.
  char buffer[4096];
  const std::chrono::milliseconds timeout =
      port_.Interruptible() ? ByteStream::kNoTimeout : kReadTimeout;
  while (!stop.stop_requested()) {
    std::size_t got = 0;
    const ByteStream::ReadStatus status = port_.Read(buffer, sizeof buffer, got, timeout);
    if (status == ByteStream::ReadStatus::Data) {
      if (tap_) tap_(buffer, got);
      path_.Receive(buffer, got);
    } else if (status == ByteStream::ReadStatus::Error) {
      deviceGone_.store(true, std::memory_order_release);
      if (gone_) gone_();
      std::unique_lock<std::mutex> guard(idleLock_);
      idle_.wait(guard, stop, [] { return false; });
    }
  }
}

}  // namespace ordax
