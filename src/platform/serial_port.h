#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/byte_stream.h"
#include "platform/read_wake.h"

namespace ordax {

// One serial device opened the way the receiver link needs it: exclusive, raw 8N1,
// XON/XOFF both ways, DTR and RTS raised, pending data purged. Writes are bounded
// by a time-out; a read waits for its time-out, or without one until Interrupt,
// which any thread may call while the port is open. A device that goes away
// (USB unplugged, pty master closed) reports Error instead of data.
//
// Read is meant for one thread and Write for whichever thread holds the caller's
// send lock; Open and Close happen while no other thread uses the port (the
// reading thread is stopped first).
class SerialPort final : public ByteStream {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort() override;

  // Opens `device` and sets it up at `baud` bits per second. A baud rate that the
  // driver does not offer leaves the speed as the driver had it; failures of the
  // other line settings are ignored too (a pty has no modem lines, for example).
  // Returns false, leaving the port closed, when the device cannot be opened or
  // is no terminal, and says why in one line on stderr.
  bool Open(const std::string& device, long baud);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The descriptor, or -1 while closed.
  int Handle() const { return fd_; }

  // Waits up to `timeout` (kNoTimeout: until Interrupt) for input and reads what
  // is there, at most `capacity` bytes, into `buffer`; `got` is the number read.
  ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got,
                  std::chrono::milliseconds timeout) override;
  // Writes the block within `timeout` in all; returns the number of bytes written.
  std::size_t Write(const char* data, std::size_t length,
                    std::chrono::milliseconds timeout) override;
  // True while open, unless the wake could not be made (then reads are timed).
  bool Interruptible() const override { return wake_.IsOpen(); }
  void Interrupt() override { wake_.Signal(); }

  // Probes whether `device` opens for reading and writing; it is closed again at
  // once. A device that does not open is named on stderr with the reason.
  static bool CanOpen(const std::string& device);
  // Whether `device` exists now (a link, followed, leads to something), without
  // opening it: a device that has gone is looked for quietly.
  static bool Present(const std::string& device);

 private:
  int fd_ = -1;
  ReadWake wake_;  // made with the port, closed with it
};

}  // namespace ordax
