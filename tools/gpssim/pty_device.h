#pragma once

#include <cstddef>
#include <string>

namespace ordax::gpssim {

// The receiver's end of a pseudo-terminal pair. The tripmaster opens the other
// end (SlavePath) as its serial port. Output is dropped while nobody has that end
// open, as a receiver's output is lost with no cable attached.
class PtyDevice {
 public:
  enum class ReadResult { Data, Nothing, NoPeer };

  PtyDevice() = default;
  PtyDevice(const PtyDevice&) = delete;
  PtyDevice& operator=(const PtyDevice&) = delete;
  ~PtyDevice() { Close(); }

  bool Create(std::string& error);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  const std::string& SlavePath() const { return slavePath_; }

  // The speed the other end set its line to (a termios code), 0 when unknown.
  unsigned Speed() const;
  // Whether the tripmaster's end is open now.
  bool PeerOpen() const;
  // Reads what is waiting without blocking.
  ReadResult Read(char* buffer, std::size_t capacity, std::size_t& got);
  // Writes all of `bytes`, waiting up to `timeoutMs` for room; false when the
  // peer is absent or the time ran out.
  bool Write(const std::string& bytes, int timeoutMs);

 private:
  int fd_ = -1;
  std::string slavePath_;
};

}  // namespace ordax::gpssim
