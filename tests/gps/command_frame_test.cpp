#include "gps/command_frame.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

TEST(CommandFrame, NmeaBodiesGetDollarChecksumAndCrLf) {
  struct Case {
    const char* body;
    const char* frame;
  };
  const Case cases[] = {
      {"PMTK605", "$PMTK605*31\r\n"},
      {"PMTK182,1,2,8004107D", "$PMTK182,1,2,8004107D*68\r\n"},
      {"PMTK300,200,0,0,0,0", "$PMTK300,200,0,0,0,0*2F\r\n"},
      {"PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0",
       "$PMTK314,0,1,0,1,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0*29\r\n"},
      // A checksum below 0x10 keeps its leading zero.
      {"A", "$A*41\r\n"},
      {"AA", "$AA*00\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameCommand(c.body), c.frame) << c.body;
}

TEST(CommandFrame, UbxMessagesGetFletcherChecksumAndNoLineEnd) {
  // CFG-RATE poll and CFG-RATE set to 200 ms, with their published checksums.
  const std::string poll("\xB5\x62\x06\x08\x00\x00", 6);
  EXPECT_EQ(FrameCommand(poll), poll + std::string("\x0E\x30", 2));
  const std::string rate("\xB5\x62\x06\x08\x06\x00\xC8\x00\x01\x00\x01\x00", 12);
  EXPECT_EQ(FrameCommand(rate), rate + std::string("\xDE\x6A", 2));
  // Only both sync bytes make a UBX body.
  EXPECT_EQ(FrameCommand(std::string("\xB5", 1)), std::string("$\xB5*B5\r\n"));
}

}  // namespace
}  // namespace ordax
