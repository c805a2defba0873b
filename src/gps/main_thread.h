#pragma once

namespace ordax {

// Messages the receive thread posts to the main window.
constexpr unsigned QueueDrainedMsg = 0x401;  // the command queue ran dry
constexpr unsigned FirmwareMsg = 0x403;      // the firmware release arrived
constexpr unsigned DeviceLostMsg = 0x404;    // the open device went away
constexpr unsigned ListenedMsg = 0x405;      // a listened device sent what was waited for
constexpr unsigned UbxReplyMsg = 0x406;      // a UBX version or acknowledgement arrived

// How the link's worker threads reach the main thread. Post queues and
// returns at once: a worker never waits for the main thread, so the main thread
// can wait for a worker to end without serving anything meanwhile.
class MainThread {
 public:
  virtual ~MainThread() = default;

  // Worker side: queues `message` for the main window's handler.
  virtual void Post(unsigned message) = 0;
};

}  // namespace ordax
