#include "gps/com_rx_thread.h"

namespace ordax {

void TComRxThred::Start() {
  finished_.store(false, std::memory_order_release);
  deviceGone_.store(false, std::memory_order_release);
  thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void TComRxThred::RequestStop() {
  thread_.request_stop();
  idle_.notify_all();
}

void TComRxThred::Join() {
  RequestStop();
  if (thread_.joinable()) thread_.join();
}

void TComRxThred::Execute(std::stop_token stop) {
  // The driver's input queue is 4096 bytes; one read takes whatever is waiting.
  char buffer[4096];
  while (!stop.stop_requested()) {
    std::size_t got = 0;
    const ByteStream::ReadStatus status = port_.Read(buffer, sizeof buffer, got, kReadTimeout);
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
  finished_.store(true, std::memory_order_release);
}

}  // namespace ordax
