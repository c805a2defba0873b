/*
 * Logs entries and compares the flat list of lines that Lines() returns, newest entry first. An
 * entry gives its tag, text, note and map link in that order; an empty text or a zero coordinate
 * leaves its line out, so entries differ in length.
 */
#include "record/event_log.h"

#include <gtest/gtest.h>

#include <thread>

namespace ordax {
namespace {

TEST(EventLog, EntryReadsTagTextNoteLinkAboveOlderEntries) {
  EventLog log("https://maps.example");
  log.LogEvent("<<MARK>>", "first", "10:00:00", "MARK", 35.5L, 136.25L);
  // The empty note gives no line, so this entry has three lines and the older one four.
  log.LogEvent("<<MAP>>", "second", "", "MAP", 35.1234567L, 136.1234567L);
  const std::vector<std::string> expected = {
      "<<MAP>>",
      "second",
      "https://maps.example/maps?q=35.1234567,136.1234567+(MAP)&hl=ja",
      "<<MARK>>",
      "first",
      "10:00:00",
      "https://maps.example/maps?q=35.5000000,136.2500000+(MARK)&hl=ja",
  };
  EXPECT_EQ(log.Lines(), expected);
}

TEST(EventLog, LinkNeedsBothCoordinatesAndEmptyTextsGiveNoLine) {
  struct Case {
    Extended lat, lon;
    std::size_t lines;
  } cases[] = {{0, 136, 1}, {35, 0, 1}, {0, 0, 1}, {35, 136, 2}};
  for (const Case& c : cases) {
    // A fresh log for each case makes Size() the line count of one entry.
    EventLog log("https://m");
    log.LogEvent("tag", "", "", "L", c.lat, c.lon);
    EXPECT_EQ(log.Size(), c.lines) << c.lat << "," << c.lon;
  }
  EventLog linkOnly("https://m");
  linkOnly.LogEvent("", "", "", "123.4km/h 5.000km", 35, 136);
  ASSERT_EQ(linkOnly.Size(), 1u);
  EXPECT_EQ(linkOnly.Lines()[0],
            "https://m/maps?q=35.0000000,136.0000000+(123.4km/h 5.000km)&hl=ja");
}

TEST(EventLog, InsertionsFromTwoThreadsKeepEveryEntryWhole) {
  EventLog log("https://m");
  auto writer = [&](const char* tag) {
    // Zero coordinates give no link, so 2 writers * 2000 entries * 3 lines make 12000, with a tag
    // at every third index unless entries interleave.
    for (int i = 0; i < 2000; ++i) log.LogEvent(tag, "text", "note", "", 0, 0);
  };
  std::thread a(writer, "A");
  std::thread b(writer, "B");
  a.join();
  b.join();
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 12000u);
  for (std::size_t i = 0; i < lines.size(); i += 3) {
    EXPECT_TRUE(lines[i] == "A" || lines[i] == "B");
    EXPECT_EQ(lines[i + 1], "text");
    EXPECT_EQ(lines[i + 2], "note");
  }
}

}  // namespace
}  // namespace ordax
