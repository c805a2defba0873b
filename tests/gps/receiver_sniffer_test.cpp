// What the link makes of a device's bytes before it is taken for the receiver:
// whole NMEA lines, talkers, the u-blox banner, UBX frames and gpsd's stream.
#include "gps/receiver_sniffer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "gps/command_frame.h"
#include "gps/gpsd_source.h"
#include "gps/ubx_message.h"

namespace ordax::test {
namespace {

// Takes the body without "$" and "*", XORs its bytes and appends the sum as two upper case digits:
// "PMTK605" gives "$PMTK605*31". No line end is added, so a test can leave a line open or choose
// how it ends.
std::string Framed(const std::string& body) {
  uint8_t sum = 0;
  for (char c : body) sum ^= static_cast<uint8_t>(c);
  // Two digits and the terminating zero.
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", sum);
  return "$" + body + "*" + hex;
}

// Counts the messages the sniffer posts.
struct CountingMainThread final : MainThread {
  // Kept in order and not merely counted, so comparing the whole vector also catches a message
  // posted twice.
  void Post(unsigned message) override { posted.push_back(message); }
  std::vector<unsigned> posted;
};

// The size goes along with the bytes, since UBX frames hold zeros that would end a C string.
void Feed(ReceiverSniffer& sniffer, const std::string& bytes) {
  sniffer.Feed(bytes.data(), bytes.size());
}

TEST(ReceiverSniffer, WholeLinesOnly) {
  // The damaged cases are cut from this line. Its sum is 6F, so swapping the last digit gives
  // "*60", and dropping three characters takes away "*6F" whole.
  const std::string rmc =
      Framed("GPRMC,003120.000,A,3518.0004,N,13706.0003,E,0.00,0.00,180524,,,A");
  struct Case {
    std::string line;
    bool good;
  } cases[] = {
      {rmc, true},
      {Framed("GNGGA,003120.000,3518.0004,N,13706.0003,E,1,08,0.95,52.4,M,38.0,M,,"), true},
      {Framed("PMTK001,314,3"), true},
      {Framed("PUBX,00,1"), true},
      {Framed("PMTK0010000,1"), false},  // an address too long
      {rmc.substr(0, rmc.size() - 1) + (rmc.back() == '0' ? '1' : '0'), false},  // wrong sum
      {rmc.substr(0, rmc.size() - 3), false},                                    // none at all
      {Framed("GPR C,1,2,3,4"), false},                                          // not an address
      {Framed("gprmc,1,2,3,4"), false},  // lower case address
      {Framed("GPRMC"), false},          // no field
      {Framed("GPRMC,\x01,3"), false},   // a control byte, in the sum
      {Framed(std::string("GPRMC,1\0,2", 10)), false},
      {Framed("GPTXT," + std::string(300, 'x')), false},  // beyond a sentence's size
      {"$GPRMC,1*5g", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ReceiverSniffer::IsGoodLine(c.line), c.good);
  }
  // Hexadecimal digits of either case, as receivers write them.
  std::string low = rmc;
  // Only the sum is lowered, "*6F" to "*6f"; a lower case address would be refused, as the cases
  // above show.
  low[low.size() - 1] = static_cast<char>(std::tolower(low.back()));
  low[low.size() - 2] = static_cast<char>(std::tolower(low[low.size() - 2]));
  EXPECT_TRUE(ReceiverSniffer::IsGoodLine(low));
}

TEST(ReceiverSniffer, TwoGoodLinesEndTheListeningOnceAndTalkersAreKept) {
  CountingMainThread main;
  ReceiverSniffer sniffer(main);
  sniffer.Reset();
  // Nothing counts until it listens.
  Feed(sniffer, Framed("GPGSA,A,3,04,07,,,,,,,,,,,1.72,0.95,1.43") + "\r\n");
  sniffer.Listen();
  Feed(sniffer, "garbage\r\n" + Framed("GNRMC,1,A") + "\r\n$GPGGA,cut");
  // One good line is not enough to end the listening, and neither the garbage nor the line fed
  // before Listen() raises the count.
  EXPECT_TRUE(main.posted.empty());
  EXPECT_EQ(sniffer.Snapshot().GoodLines, 1u);
  // The cut line is not finished by the next "$"; the next whole one counts.
  Feed(sniffer, Framed("GPGGA,1,2") + "\r\n" + Framed("GPVTG,1") + "\r\n");
  EXPECT_EQ(main.posted, std::vector<unsigned>{ListenedMsg});
  const ReceiverSniffer::Seen seen = sniffer.Snapshot();
  EXPECT_TRUE(seen.Satisfied);
  EXPECT_EQ(seen.Talkers, (std::vector<std::string>{"GN", "GP"}));
  EXPECT_FALSE(seen.UbloxBanner);
  EXPECT_FALSE(seen.Ubx);
  // A new port forgets what the last one said.
  sniffer.Reset();
  EXPECT_TRUE(sniffer.Snapshot().Talkers.empty());
}

// Only position sentences decide about the talker: GPGSV and GLGSV before GNRMC do no harm, while
// a GPRMC between GNRMC and GNGGA spoils the match although GN was heard twice.
TEST(ReceiverSniffer, ListeningForTalkersTakesThoseAndRefusesAStranger) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool satisfied;
  } cases[] = {
      {"same talker", {"GNRMC,1,A", "GNGGA,1"}, true},
      {"other lines first", {"GPGSV,1,1", "GLGSV,1,1", "GNRMC,1,A"}, true},
      {"another talker", {"GPRMC,1,A", "GPGGA,1"}, false},
      {"both", {"GNRMC,1,A", "GPRMC,1,A", "GNGGA,1"}, false},
      {"no position at all", {"GPGSV,1,1", "GPGSA,1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sniffer for each case, so no talker or count carries over.
    CountingMainThread main;
    ReceiverSniffer sniffer(main);
    sniffer.Listen({"GN"});
    for (const std::string& body : c.lines) Feed(sniffer, Framed(body) + "\r\n");
    EXPECT_EQ(sniffer.Snapshot().Satisfied, c.satisfied);
    // A refusal is silent: whoever listens gets no message for it and has to look at the snapshot
    // or stop waiting.
    EXPECT_EQ(main.posted.size(), c.satisfied ? 1u : 0u);
  }
}

TEST(ReceiverSniffer, AUbloxIsKnownByItsBannerOrItsFrames) {
  CountingMainThread main;
  ReceiverSniffer sniffer(main);
  // Listen() is not called in this test: the banner and the frames are noticed without it. A TXT
  // sentence alone proves nothing, its text must name u-blox.
  Feed(sniffer, Framed("GPTXT,01,01,02,ANTSTATUS=OK") + "\r\n");
  EXPECT_FALSE(sniffer.Snapshot().UbloxBanner);
  Feed(sniffer, Framed("GNTXT,01,01,02,u-blox AG - www.u-blox.com") + "\r\n");
  EXPECT_TRUE(sniffer.Snapshot().UbloxBanner);

  // MON-VER, split anywhere, between NMEA lines; its hardware version cleaned.
  std::string payload(40, '\0');
  payload.replace(0, 8, "ROM CORE");
  // The hardware version starts at byte 30, after 30 bytes of software version. The zeros are
  // written as \x30 because plain digits after \x07 would be read as part of that escape. The
  // control byte is dropped from the result: "0008", 07, "0000" becomes "00080000".
  payload.replace(30, 9, "0008\x07\x30\x30\x30\x30");
  const std::string monVer = FrameCommand(ubx::Body(ubx::kClassMon, ubx::kIdMonVer, payload));
  // No line end follows the frame; its length field alone tells where it stops and "$GPRMC"
  // begins.
  const std::string stream = Framed("GPGGA,1") + "\r\n" + monVer + Framed("GPRMC,1") + "\r\n";
  sniffer.Reset();
  // One byte a call puts a split at every place, even between the two sync bytes and inside the
  // length.
  for (char c : stream) sniffer.Feed(&c, 1);
  const ReceiverSniffer::Seen seen = sniffer.Snapshot();
  EXPECT_TRUE(seen.Ubx);
  EXPECT_EQ(seen.UbxVersion, "00080000");
  // The two NMEA lines post nothing, as listening was never started.
  EXPECT_EQ(main.posted, std::vector<unsigned>{UbxReplyMsg});

  // Acknowledgements, refusals, and frames that are not whole.
  std::string acks = FrameCommand(ubx::Body(ubx::kClassAck, ubx::kIdAckAck, "\x06\x08"));
  // The payload names the command answered, class then id: 06 01 is CFG-MSG, 06 08 above is
  // CFG-RATE.
  acks += FrameCommand(ubx::Body(ubx::kClassAck, ubx::kIdAckNak, "\x06\x01"));
  std::string spoilt = FrameCommand(ubx::Body(ubx::kClassAck, ubx::kIdAckAck, "\x06\x01"));
  // One bit of the last checksum byte is flipped; the length still fits, so only the checksum can
  // give the frame away.
  spoilt.back() = static_cast<char>(spoilt.back() ^ 1);
  acks += spoilt;
  // Announces more than a frame may hold: skipped, and the next one still read.
  acks += std::string("\xB5\x62\x05\x01\xFF\xFF", 6);
  // The header before it announces FF FF, 65535 bytes. Were that believed, this frame would be
  // swallowed as payload and the third answer lost.
  acks += FrameCommand(ubx::Body(ubx::kClassAck, ubx::kIdAckAck, "\x06\x01"));
  Feed(sniffer, acks);
  const std::vector<ReceiverSniffer::Ack> taken = sniffer.TakeAcks();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_TRUE(taken[0].Accepted);
  EXPECT_EQ(taken[0].Id, ubx::kIdCfgRate);
  EXPECT_FALSE(taken[1].Accepted);
  EXPECT_EQ(taken[1].Id, ubx::kIdCfgMsg);
  EXPECT_TRUE(taken[2].Accepted);
  // Taking the answers empties the list, so an old one cannot be read again as the reply to a
  // later command.
  EXPECT_TRUE(sniffer.TakeAcks().empty());
}

TEST(UbxMessage, TheCommandsAsTheyGoOnTheWire) {
  auto hex = [](const std::string& frame) {
    std::string text;
    char b[4];
    for (char c : frame) {
      // Without the cast a byte such as B5 could be negative as a char and print as FFFFFFB5,
      // which does not fit the buffer.
      std::snprintf(b, sizeof b, "%02X ", static_cast<uint8_t>(c));
      text += b;
    }
    return text;
  };
  // The last two bytes are running sums from the class on: the first goes 0A, 0E, 0E, 0E and the
  // second, adding up the first, 0A, 18, 26, 34.
  EXPECT_EQ(hex(FrameCommand(ubx::MonVerPoll())), "B5 62 0A 04 00 00 0E 34 ");
  // Numbers go low byte first: 200 ms is C8 00, and the payload length of six is 06 00.
  EXPECT_EQ(hex(FrameCommand(ubx::CfgRate(200))), "B5 62 06 08 06 00 C8 00 01 00 01 00 DE 6A ");
  EXPECT_EQ(hex(FrameCommand(ubx::CfgMsg(ubx::kNmeaGsv, 0))), "B5 62 06 01 03 00 F0 03 00 FD 15 ");
}

// Only a line feed ends a line, and what begins the line decides its fate: a sentence after a bare
// carriage return inside a report stays part of the report. Whatever the input's line end, a
// sentence comes out with CR LF.
TEST(GpsdLineFilter, OnlyWholeSentencesComeOut) {
  const std::string rmc = Framed("GPRMC,1,A");
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"sentences", rmc + "\r\n" + rmc + "\n", rmc + "\r\n" + rmc + "\r\n"},
      {"reports", "{\"class\":\"WATCH\",\"nmea\":true}\r\n" + rmc + "\r\n", rmc + "\r\n"},
      {"a sentence in a report", "{\"a\":\"\r" + rmc + "\r\"}\r\n", ""},
      {"no line end yet", rmc, ""},
      {"too long", std::string(GpsdLineFilter::kMaxLine + 1, '$') + "\n" + rmc + "\n",
       rmc + "\r\n"},
      {"longer than a sentence", "$" + std::string(GpsdLineFilter::kMaxSentence, 'G') + "\n", ""},
      {"control bytes", "$GP\x01RMC\n$GPRMC\r,1\n" + std::string("$GP\0", 4) + "\n", ""},
      {"other text", "hello\r\n \r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unfinished line stays in the filter, so each case needs its own.
    GpsdLineFilter filter;
    std::string out;
    filter.Feed(c.in.data(), c.in.size(), out);
    EXPECT_EQ(out, c.out);
  }
  // A sentence across two reads.
  GpsdLineFilter filter;
  std::string out;
  // Cuts inside the address, after "$GPRM": nothing may come out until the rest and its line end
  // arrive.
  filter.Feed(rmc.data(), 5, out);
  EXPECT_TRUE(out.empty());
  const std::string rest = rmc.substr(5) + "\r\n";
  filter.Feed(rest.data(), rest.size(), out);
  EXPECT_EQ(out, rmc + "\r\n");
}

}  // namespace
}  // namespace ordax::test
