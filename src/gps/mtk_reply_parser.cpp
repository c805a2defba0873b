/*
 * Checks a reply's checksum, then lets codes 001 and 705 advance the command queue through
 * AdvanceQueue; other codes with a good checksum return true and change nothing.
 */
#include "gps/mtk_reply_parser.h"

#include "engine/nmea_checksum.h"
#include "gps/command_frame.h"

namespace ordax {

MtkReplyParser::MtkReplyParser(CommandQueue& queue, CommandQueue::Sender sendFrame,
                               MainThread& mainThread)
    : queue_(queue), sendFrame_(std::move(sendFrame)), mainThread_(mainThread) {}

// $PMTK001,cmd,flag*hh   acknowledgement (flag 3 done, 2 failed, 1 unsupported, 0 invalid)
// $PMTK705,release*hh    firmware release, the answer to PMTK605
bool MtkReplyParser::ParseMtkReply(std::string_view line) {
  const std::size_t n = line.size();
  // At least four bytes keep the offsets below from wrapping. In a 17-byte "$PMTK001,604,3*hh" the
  // star is at index 14 and the checksum covers the 13 bytes from index 1.
  if (n < 4 || line[n - 3] != '*') return false;
  std::string expected;
  AppendHexByte(expected, NmeaXor(line.substr(1, n - 4)));
  if (line.substr(n - 2) != expected) return false;

  const std::string_view code = n > 5 ? line.substr(5) : std::string_view();
  if (code.substr(0, 3) == "001") {
    // A failed or unsupported command moves the queue on like a done one.
    AdvanceQueue(QueueDrainedMsg);
  } else if (code.substr(0, 3) == "705") {
    {
      // Stored before AdvanceQueue may post FirmwareMsg, so the handler finds the new text; the
      // lock ends first, so sending never runs under it.
      std::lock_guard<std::mutex> guard(firmwareLock_);
      std::string_view text = code.substr(3);
      if (!text.empty() && text.front() == ',') text.remove_prefix(1);
      firmwareText_.assign(text);
    }
    AdvanceQueue(FirmwareMsg);
  }
  return true;
}

void MtkReplyParser::AdvanceQueue(unsigned message) {
  if (!queue_.SendHead(sendFrame_)) mainThread_.Post(message);
}

std::string MtkReplyParser::FirmwareText() const {
  std::lock_guard<std::mutex> guard(firmwareLock_);
  return firmwareText_;
}

void MtkReplyParser::ClearFirmwareText() {
  std::lock_guard<std::mutex> guard(firmwareLock_);
  firmwareText_.clear();
}

}  // namespace ordax
