#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "platform/tcp_stream.h"

namespace ordax {

// Port texts that name a gpsd rather than a device: "gpsd:" and its address.
constexpr std::string_view kGpsdPortPrefix = "gpsd:";
constexpr int kGpsdDefaultPort = 2947;
bool IsGpsdPort(std::string_view port);

// Picks the receiver's NMEA sentences out of what a gpsd sends once it watches
// with NMEA on: its own JSON reports ("{...}") and anything else are dropped,
// whole, as is any line longer than kMaxLine; a sentence comes out as "$...*hh"
// CR LF. Nothing the daemon sends is trusted: a sentence longer than
// kMaxSentence or holding a byte outside printable ASCII is dropped too.
class GpsdLineFilter {
 public:
  static constexpr std::size_t kMaxLine = 16384;
  static constexpr std::size_t kMaxSentence = 512;

  // Appends the whole sentences among `bytes` to `out`; a line cut by the end
  // of `bytes` is finished by the next call.
  void Feed(const char* bytes, std::size_t count, std::string& out);
  // The connection was made anew: a line begun before is not continued.
  void Reset();

 private:
  void EndLine(std::string& out);

  std::string line_;
  bool tooLong_ = false;
};

// The receiver's NMEA through a gpsd: connects, asks for the raw sentences
// (?WATCH={"enable":true,"nmea":true}) and reads only sentences. Nothing is
// ever written to the receiver: gpsd owns it. The daemon closing the
// connection reads as Error, as an unplugged device does.
class GpsdSource final : public ByteStream {
 public:
  static constexpr std::chrono::milliseconds kConnectTimeout{500};
  static constexpr const char* kWatch = "?WATCH={\"enable\":true,\"nmea\":true};\n";

  // `port` is a gpsd port text ("gpsd:HOST[:PORT]").
  bool Open(std::string_view port);
  void Close();
  bool IsOpen() const { return tcp_.IsOpen(); }
  int Handle() const { return tcp_.Handle(); }

  ReadStatus Read(char* buffer, std::size_t capacity, std::size_t& got,
                  std::chrono::milliseconds timeout) override;
  // Sends nothing: commands are not for a receiver behind gpsd.
  std::size_t Write(const char*, std::size_t, std::chrono::milliseconds) override { return 0; }
  bool Interruptible() const override { return tcp_.Interruptible(); }
  void Interrupt() override { tcp_.Interrupt(); }

 private:
  TcpStream tcp_;
  GpsdLineFilter filter_;
  std::string pending_;  // sentences not yet handed out
};

// Whether a gpsd answers at `address` ("HOST[:PORT]"): it takes the connection
// and greets with its VERSION report within `timeout`.
bool GpsdAnswers(std::string_view address, std::chrono::milliseconds timeout);

}  // namespace ordax
