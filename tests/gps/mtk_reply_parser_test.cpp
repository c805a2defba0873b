/*
 * Checks how replies from an MTK receiver drive the command queue: an accepted acknowledgement
 * sends the next queued command, or posts a message to the main thread when none is left. A
 * firmware reply stores its text and posts a message of its own. The fixture puts plain vectors in
 * place of the transmitter and the main thread, so a test reads the effects as soon as the parser
 * returns, with no port or event loop.
 */
#include "gps/mtk_reply_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ordax {
namespace {

class RecordingMainThread final : public MainThread {
 public:
  void Post(unsigned message) override { posted.push_back(message); }
  std::vector<unsigned> posted;
};

class MtkReplyParserTest : public testing::Test {
 protected:
  // The parser works on the queue, the vector of sent bodies and the main thread above it, so it
  // is declared last: built after them and destroyed before them.
  MtkReplyParserTest()
      : parser(
            queue,
            [this](std::string_view body) {
              sent.emplace_back(body);
              return true;
            },
            main) {
    queue.Create();
  }

  CommandQueue queue;
  RecordingMainThread main;
  std::vector<std::string> sent;
  MtkReplyParser parser;
};

TEST_F(MtkReplyParserTest, ChecksumRuleDecidesAcceptance) {
  struct Case {
    const char* line;
    bool accepted;
  };
  // The checksum is the XOR of the characters between "$" and "*", in two upper-case hex digits.
  // "PMTK001,300,3" gives 33; with 182 in place of 300 it gives 3B.
  const Case cases[] = {
      {"$PMTK001,300,3*33", true},  {"$PMTK001,300,3*3", false},  // no "*" three from the end
      {"$PMTK001,300,3*34", false},                               // wrong checksum
      {"$PMTK001,182,3*3b", false},                               // right checksum in lower case
      {"$PMTK001,182,3*3B", true},  {"$PMTK*", false},           {"$PMTK", false},
  };
  for (const Case& c : cases) {
    // All cases share one parser, so the messages of the case before must go first. The queue
    // stays empty, which is why an accepted line posts exactly one message.
    main.posted.clear();
    EXPECT_EQ(parser.ParseMtkReply(c.line), c.accepted) << c.line;
    EXPECT_EQ(main.posted.size(), c.accepted ? 1u : 0u) << c.line;
  }
}

TEST_F(MtkReplyParserTest, AcknowledgementWithEmptyQueuePostsQueueDrained) {
  // A failed command (flag 2) moves on like a done one.
  EXPECT_TRUE(parser.ParseMtkReply("$PMTK001,314,2*37"));
  EXPECT_EQ(main.posted, std::vector<unsigned>{QueueDrainedMsg});
}

TEST_F(MtkReplyParserTest, FirmwareReplySetsTextWithChecksumAndPostsFirmwareMsg) {
  EXPECT_TRUE(parser.ParseMtkReply("$PMTK705,AXN_2.51_3339_19071200,0002,QUECTEL-L70,1.0*32"));
  // The text is all that follows "$PMTK705,", with "*32" still at its end.
  EXPECT_EQ(parser.FirmwareText(), "AXN_2.51_3339_19071200,0002,QUECTEL-L70,1.0*32");
  EXPECT_EQ(main.posted, std::vector<unsigned>{FirmwareMsg});
  parser.ClearFirmwareText();
  EXPECT_EQ(parser.FirmwareText(), "");
  // A bad checksum leaves the text alone.
  EXPECT_FALSE(parser.ParseMtkReply("$PMTK705,AXN_2.51_3339_19071200,0002,QUECTEL-L70,1.0*33"));
  EXPECT_EQ(parser.FirmwareText(), "");
}

TEST_F(MtkReplyParserTest, EachReplySendsTheNextQueuedCommandUntilTheQueueRunsDry) {
  queue.Append("PMTK300,200,0,0,0,0");
  queue.Append("PMTK301,2");
  queue.Append("PMTK313,1");
  // The transmit thread sends the first.
  ASSERT_TRUE(queue.SendHead([this](std::string_view b) {
    sent.emplace_back(b);
    return true;
  }));
  EXPECT_TRUE(parser.ParseMtkReply("$PMTK001,300,3*33"));
  // The reply to the first command sent the second from inside the parser. Nothing is posted, as a
  // command was still waiting.
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_TRUE(main.posted.empty());
  EXPECT_TRUE(parser.ParseMtkReply("$PMTK001,301,3*32"));
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_TRUE(main.posted.empty());
  // Rejected replies do not advance anything.
  EXPECT_FALSE(parser.ParseMtkReply("$PMTK001,313,3*30"));
  EXPECT_TRUE(main.posted.empty());
  EXPECT_TRUE(parser.ParseMtkReply("$PMTK001,313,3*31"));
  const std::vector<std::string> order = {"PMTK300,200,0,0,0,0", "PMTK301,2", "PMTK313,1"};
  EXPECT_EQ(sent, order);
  EXPECT_EQ(main.posted, std::vector<unsigned>{QueueDrainedMsg});
}

}  // namespace
}  // namespace ordax
