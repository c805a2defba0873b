/*
 * Sleeps until the flag is raised, then sends one queued command; raises made before it wakes
 * merge into one send.
 */
#include "gps/com_tx_thread.h"

namespace ordax {

void TComTxThred::Start() {
  txSendNow_.store(false, std::memory_order_release);
  thread_ = std::jthread([this](std::stop_token stop) { Execute(stop); });
}

void TComTxThred::Stop() {
  thread_.request_stop();
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TComTxThred::RaiseTxSendNow() {
  {
    // Under the lock, a raise cannot slip between the waiter's check of the flag and its sleep.
    std::lock_guard<std::mutex> guard(wakeLock_);
    txSendNow_.store(true, std::memory_order_release);
  }
  wake_.notify_all();
}

void TComTxThred::Execute(std::stop_token stop) {
  while (!stop.stop_requested()) {
    {
      std::unique_lock<std::mutex> guard(wakeLock_);
      // False only on a stop with the flag lowered.
      if (!wake_.wait(guard, stop, [this] { return TxSendNow(); })) break;
    }
    // Lowered before sending, so a raise made meanwhile is not lost.
    txSendNow_.store(false, std::memory_order_release);
    queue_.SendHead(send_);
  }
}

}  // namespace ordax
