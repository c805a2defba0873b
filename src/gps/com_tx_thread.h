#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gps/command_queue.h"

namespace ordax {

// The transmit thread: each raise of TxSendNow sends the head of the queue, one
// command; the reply parser sends the rest as acknowledgements arrive.
class TComTxThred {
 public:
  TComTxThred(CommandQueue& queue, CommandQueue::Sender send)
      : queue_(queue), send_(std::move(send)) {}
  ~TComTxThred() { Stop(); }

  void Start();
  void Stop();

  void RaiseTxSendNow();
  bool TxSendNow() const { return txSendNow_.load(std::memory_order_acquire); }

 private:
  void Execute(std::stop_token stop);

  CommandQueue& queue_;
  CommandQueue::Sender send_;
  std::atomic<bool> txSendNow_{false};
  std::mutex wakeLock_;
  std::condition_variable_any wake_;
  std::jthread thread_;
};

}  // namespace ordax
