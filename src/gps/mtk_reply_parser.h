#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "gps/command_queue.h"
#include "gps/main_thread.h"

namespace ordax {

// The receiver's "$PMTK" replies. Each accepted acknowledgement or firmware
// reply sends the next queued command at once, so exactly one command is in
// flight; when nothing is queued it tells the main window instead
// (QueueDrainedMsg after an acknowledgement, FirmwareMsg after the firmware
// release). Runs on the receive thread.
class MtkReplyParser {
 public:
  MtkReplyParser(CommandQueue& queue, CommandQueue::Sender sendFrame, MainThread& mainThread);

  // `line` is a complete reply without CR LF. Returns false when it is rejected:
  // no "*" three bytes from the end, or a checksum that is not the XOR of the
  // bytes between "$" and "*" written in upper-case hexadecimal.
  bool ParseMtkReply(std::string_view line);

  // Everything after "705," of the latest firmware reply, checksum included.
  std::string FirmwareText() const;
  void ClearFirmwareText();

 private:
  void AdvanceQueue(unsigned message);

  CommandQueue& queue_;
  CommandQueue::Sender sendFrame_;
  MainThread& mainThread_;
  mutable std::mutex firmwareLock_;
  std::string firmwareText_;
};

}  // namespace ordax
