#pragma once

#include <functional>

namespace ordax {

// Messages the receive thread posts to the main window.
constexpr unsigned QueueDrainedMsg = 0x401;  // the command queue ran dry
constexpr unsigned FirmwareMsg = 0x403;      // the firmware release arrived
constexpr unsigned DeviceLostMsg = 0x404;    // the open device went away
constexpr unsigned ListenedMsg = 0x405;      // a listened device sent what was waited for
constexpr unsigned UbxReplyMsg = 0x406;      // a UBX version or acknowledgement arrived

// How the link's worker threads reach the main thread.
class MainThread {
 public:
  virtual ~MainThread() = default;

  // Worker side: runs `work` on the main thread and returns once it has run.
  // Called on the main thread itself, it runs `work` at once.
  virtual void RunAndWait(const std::function<void()>& work) = 0;
  // Worker side: queues `message` for the main window's handler and returns.
  virtual void Post(unsigned message) = 0;
  // Main side: runs any RunAndWait work that is waiting. The main thread calls
  // this while it waits for a worker to end, so that a worker blocked in
  // RunAndWait can finish instead of deadlocking the wait.
  virtual void ServePending() = 0;
};

}  // namespace ordax
