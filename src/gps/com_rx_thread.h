#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "gps/receive_path.h"
#include "platform/byte_stream.h"

namespace ordax {

// The receive thread: reads the port and feeds the receive path. It sleeps until
// bytes come: an Interruptible port is read without a time-out and woken by
// RequestStop, any other with a 100 ms time-out to look at the stop token. A
// read that fails means the device has gone (unplugged, hung up): the thread
// says so once through `gone` and reads no more, waiting to be stopped, so an
// unplugged receiver costs nothing and the thread still stops at once. A tap,
// when given, sees every byte read before the receive path does.
//
// The port must stay open until the thread is joined.
class TComRxThred {
 public:
  static constexpr std::chrono::milliseconds kReadTimeout{100};
  using Tap = std::function<void(const char* bytes, std::size_t count)>;

  // `gone` and `tap` run on this thread; they must not wait for the main thread.
  TComRxThred(ByteStream& port, ReceivePath& path, std::function<void()> gone = {}, Tap tap = {})
      : port_(port), path_(path), gone_(std::move(gone)), tap_(std::move(tap)) {}
  ~TComRxThred() { Join(); }

  void Start();
  // Asks the thread to stop and wakes its read; returns at once.
  void RequestStop();
  // True once a read has failed.
  bool DeviceGone() const { return deviceGone_.load(std::memory_order_acquire); }
  void Join();

 private:
  void Execute(std::stop_token stop);

  ByteStream& port_;
  ReceivePath& path_;
  std::function<void()> gone_;
  Tap tap_;
  std::atomic<bool> deviceGone_{false};
  std::mutex idleLock_;
  std::condition_variable_any idle_;
  std::jthread thread_;
};

}  // namespace ordax
