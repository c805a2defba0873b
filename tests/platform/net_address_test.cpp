/*
 * Checks which host and port texts are accepted, what they parse to and how they print back, then
 * that a stream without a connection reports failure from Connect, Read and Write.
 */
#include <gtest/gtest.h>

#include "platform/tcp_stream.h"

namespace ordax {
namespace {

TEST(NetAddress, HostAndPortAsTheCommandLineGivesThem) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    int port;
    const char* again;
  } cases[] = {
      {"localhost", true, "localhost", 2947, "localhost:2947"},
      {"127.0.0.1:3000", true, "127.0.0.1", 3000, "127.0.0.1:3000"},
      {"[::1]:2948", true, "::1", 2948, "[::1]:2948"},
      {"[::1]", true, "::1", 2947, "[::1]:2947"},
      {"::1", true, "::1", 2947, "[::1]:2947"},
      {"car-pc:65535", true, "car-pc", 65535, "car-pc:65535"},
      {"", false, "", 0, ""},
      {":2947", false, "", 0, ""},
      {"host:", false, "", 0, ""},
      {"host:0", false, "", 0, ""},
      {"host:65536", false, "", 0, ""},
      {"host:99999999999", false, "", 0, ""},
      {"host:29x", false, "", 0, ""},
      {"[::1", false, "", 0, ""},
      {"[::1]x", false, "", 0, ""},
      {"a b", false, "", 0, ""},
      {"host\n:1", false, "", 0, ""},
  };
  // Text without a port takes the 2947 passed in. A bare "::1" is all host and prints back as
  // "[::1]:2947", the brackets keeping address and port apart. Port 65535 passes; 0 and 65536 do
  // not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NetAddress a;
    ASSERT_EQ(ParseNetAddress(c.text, 2947, a), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(a.Host, c.host);
    EXPECT_EQ(a.Port, c.port);
    EXPECT_EQ(NetAddressText(a), c.again);
  }
  NetAddress a;
  // The explicit length 5 carries the NUL into the parser; a plain C string would end at "ho".
  EXPECT_FALSE(ParseNetAddress(std::string_view("ho\0st", 5), 2947, a));
}

TEST(TcpStream, NothingListeningIsNoConnectionAndClosedReadsFail) {
  TcpStream tcp;
  // Port 1 on loopback: refused at once.
  EXPECT_FALSE(tcp.Connect({"127.0.0.1", 1}, std::chrono::milliseconds(500)));
  EXPECT_FALSE(tcp.IsOpen());
  char buffer[8];
  // Starts at 1 so that the check for 0 below shows that a failing Read sets it.
  std::size_t got = 1;
  EXPECT_EQ(tcp.Read(buffer, sizeof buffer, got, std::chrono::milliseconds(10)),
            ByteStream::ReadStatus::Error);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(tcp.Write("x", 1, std::chrono::milliseconds(10)), 0u);
}

}  // namespace
}  // namespace ordax
