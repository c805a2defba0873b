#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gps/receive_path.h"
#include "platform/serial_port.h"

namespace ordax {

// The receive thread: reads the port with a 100 ms time-out and feeds the receive
// path. A port that has gone away is retried once per time-out, so an unplugged
// receiver costs nothing and the thread still stops within about 100 ms.
class TComRxThred {
 public:
  static constexpr std::chrono::milliseconds kReadTimeout{100};

  TComRxThred(SerialPort& port, ReceivePath& path) : port_(port), path_(path) {}
  ~TComRxThred() { Join(); }

  void Start();
  void RequestStop();
  // True once the thread body has returned; Join() then does not wait.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  void Join();

 private:
  void Execute(std::stop_token stop);

  SerialPort& port_;
  ReceivePath& path_;
  std::atomic<bool> finished_{false};
  std::mutex idleLock_;
  std::condition_variable_any idle_;
  std::jthread thread_;
};

}  // namespace ordax
