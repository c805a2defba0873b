#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "gps/receive_path.h"
#include "platform/serial_port.h"

namespace ordax {

// The receive thread: reads the port with a 100 ms time-out and feeds the receive
// path. A read that fails means the device has gone (unplugged, hung up): the
// thread says so once through `gone` and reads no more, waiting to be stopped,
// so an unplugged receiver costs nothing and the thread still stops at once.
class TComRxThred {
 public:
  static constexpr std::chrono::milliseconds kReadTimeout{100};

  // `gone` runs on this thread; it must not wait for the main thread.
  TComRxThred(SerialPort& port, ReceivePath& path, std::function<void()> gone = {})
      : port_(port), path_(path), gone_(std::move(gone)) {}
  ~TComRxThred() { Join(); }

  void Start();
  void RequestStop();
  // True once a read has failed.
  bool DeviceGone() const { return deviceGone_.load(std::memory_order_acquire); }
  void Join();

 private:
  void Execute(std::stop_token stop);

  SerialPort& port_;
  ReceivePath& path_;
  std::function<void()> gone_;
  std::atomic<bool> deviceGone_{false};
  std::mutex idleLock_;
  std::condition_variable_any idle_;
  std::jthread thread_;
};

}  // namespace ordax
