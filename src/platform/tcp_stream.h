#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "platform/read_wake.h"

namespace ordax {

// A host and port, as "HOST[:PORT]" names them ("[::1]:2947" for IPv6).
struct NetAddress {
  std::string Host;
  int Port = 0;
};

// Reads "HOST[:PORT]", `defaultPort` when no port is given. False for an empty
// host, a port that is not 1 to 65535, or a byte outside printable ASCII.
bool ParseNetAddress(std::string_view text, int defaultPort, NetAddress& out);
// "HOST:PORT" again, with brackets around an IPv6 address.
std::string NetAddressText(const NetAddress& address);

// A TCP connection with writes bounded in time and reads bounded in time or
// ended by Interrupt (as SerialPort's are). Connect and Close happen while no
// other thread uses it.
class TcpStream final : public ByteStream {
 public:
  TcpStream() = default;
  TcpStream(const TcpStream&) = delete;
  TcpStream& operator=(const TcpStream&) = delete;
  ~TcpStream() override;

  // Connects within `timeout`, trying each address the name has; false, and
  // closed, when none answers. Says nothing: a peer that is not there is an
  // answer the caller handles.
  bool Connect(const NetAddress& address, std::chrono::milliseconds timeout);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }

  // The peer closing the connection reads as Error.
  ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got,
                  std::chrono::milliseconds timeout) override;
  std::size_t Write(const char* data, std::size_t length,
                    std::chrono::milliseconds timeout) override;
  bool Interruptible() const override { return wake_.IsOpen(); }
  void Interrupt() override { wake_.Signal(); }

 private:
  int fd_ = -1;
  ReadWake wake_;  // made with the connection, closed with it
};

}  // namespace ordax
