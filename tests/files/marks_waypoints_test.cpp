/*
 * Round trips between text files in a scratch folder and two stores of 256 slots each, the mark
 * ring and the way point list. The ring tests load lines through LoadMarksFile or ReadMarks, then
 * save or format the ring again, so the slot order shows up as the line order. The way point test
 * only loads, and checks which lines are accepted and where their names land. The two loaders
 * differ: marks must lie on the globe, way points need a second comma.
 */
#include <gtest/gtest.h>

#include "engine/text.h"
#include "files/marks_waypoints_file.h"
#include "files/text_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

TEST(MarksFile, ThreeHundredLinesLoadTheFirst256AndTheNextMarkOverwritesSlotZero) {
  test::ScratchFolder dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back(Format("%.7f,%.7f", 35 + i / 1000.0, 136.0));
  std::string error;
  ASSERT_TRUE(WriteTextLines(dir / "ORDAXcarMark.txt", lines, error));

  MarkRing ring;
  ASSERT_EQ(LoadMarksFile(dir.Path(), ring, error), ReadResult::Ok);
  EXPECT_EQ(ring.MarkRingCount, 256);
  EXPECT_EQ(ring.MarkRingNext, 0);
  // The expected value is read from the text, because 35 + 255 / 1000.0 in double need not equal
  // what the extended reader makes of the ten characters 35.2550000.
  EXPECT_EQ(ring.MarkRingLat[255], ReadNumber(lines[255].substr(0, 10)));

  // The ring is full and its next index has wrapped to 0, so this mark replaces the first one and
  // the count stays at 256. Saving goes by slot, not by age, which is why the newest mark is the
  // first line.
  ring.AddMark(1.5L, 2.5L);
  ASSERT_TRUE(SaveMarksFile(dir.Path(), ring, error)) << error;
  const std::vector<std::string> saved = test::CrLfLines(test::ReadBytes(dir / "ORDAXcarMark.txt"));
  ASSERT_EQ(saved.size(), 256u);
  EXPECT_EQ(saved[0], "1.5000000,2.5000000");
  EXPECT_EQ(saved[1], lines[1]);
  EXPECT_EQ(saved[255], lines[255]);
}

// A line is a mark only when both of its first fields read as numbers and
// place it on the earth; anything else, a garbage file above all, is skipped
// rather than taken as a mark at 0,0 or off the globe.
TEST(MarksFile, LineRules) {
  // The limits 90 and 180 themselves count as on the globe. The case with the explicit length 11
  // keeps its zero byte; without the length the string would end at 35.5,136 and be a good mark.
  const struct {
    std::string line;
    bool mark;
    long double lat, lon;
  } cases[] = {
      {"35.1234567,136.7654321,some text", true, 35.1234567L, 136.7654321L},
      {"1,2", true, 1, 2},
      {"0,0", true, 0, 0},
      {"-90,180", true, -90, 180},
      {" 35.5 , -1.25", true, 35.5L, -1.25L},
      {"35.5", false, 0, 0},
      {"", false, 0, 0},
      {",", false, 0, 0},
      {"abc,-1.25", false, 0, 0},
      {"35.5,", false, 0, 0},
      {"nan,136", false, 0, 0},
      {"35,1e2", false, 0, 0},
      {"90.0000001,0", false, 0, 0},
      {"0,-180.5", false, 0, 0},
      {std::string("35.5,136\0x", 11), false, 0, 0},
      {"\x93\xfa\x96\x7b,\x8c\xa7", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MarkRing ring;
    ReadMarks({c.line}, ring);
    ASSERT_EQ(ring.MarkRingCount, c.mark ? 1 : 0);
    // Until the ring is full, the next index equals the count: 0 and 0 after a skipped line, 1 and
    // 1 after a mark.
    EXPECT_EQ(ring.MarkRingNext, ring.MarkRingCount);
    if (c.mark) {
      EXPECT_EQ(ring.MarkRingLat[0], c.lat);
      EXPECT_EQ(ring.MarkRingLon[0], c.lon);
    }
  }
  // Skipped lines take no slot.
  MarkRing ring;
  ReadMarks({"garbage", "35.5,136.5", "", "36,137"}, ring);
  EXPECT_EQ(MarksLines(ring),
            (std::vector<std::string>{"35.5000000,136.5000000", "36.0000000,137.0000000"}));
}

TEST(MarksFile, NoMarksLeaveAnOlderFileAsItIs) {
  test::ScratchFolder dir;
  test::WriteBytes(dir / "ORDAXcarMark.txt", "35.0,136.0\r\n");
  MarkRing empty;
  std::string error;
  // Saving an empty ring reports success without touching the file, so starting with no marks
  // cannot wipe earlier ones.
  EXPECT_TRUE(SaveMarksFile(dir.Path(), empty, error));
  EXPECT_EQ(test::ReadBytes(dir / "ORDAXcarMark.txt"), "35.0,136.0\r\n");
  EXPECT_EQ(LoadMarksFile(dir / "none/", empty, error), ReadResult::Missing);
}

TEST(WayPointFile, CommaRulesAndTheLimitOf256) {
  test::ScratchFolder dir;
  std::vector<std::string> lines = {"35.1234567,136.1234567,name", "35.2,136.2",
                                    "35.3,136.3,峠の茶屋,extra,more", "35.4,136.4,", "bad"};
  // Of the five lines before these, the one without a second comma and the bad one are skipped, so
  // p0 lands in slot 3 and p252 in slot 255. Reaching 256 relies on latitudes above 90 being
  // loaded.
  for (int i = 0; i < 300; ++i) lines.push_back(Format("%d,%d,p%d", i, i, i));
  std::string error;
  ASSERT_TRUE(WriteTextLines(dir / "ORDAXcarWayPnt.txt", lines, error));

  WayPoints points;
  // A count left from before must not matter: loading starts again at slot 0 instead of adding
  // after the 17.
  points.WayPntCount = 17;
  ASSERT_EQ(LoadWayPointFile(dir.Path(), points, error), ReadResult::Ok);
  EXPECT_EQ(points.WayPntCount, 256);
  EXPECT_EQ(points.WayPntLat[0], 35.1234567L);
  EXPECT_EQ(points.WayPntName[0], "name");
  EXPECT_EQ(points.WayPntName[1], "峠の茶屋");
  EXPECT_EQ(points.WayPntLon[1], 136.3L);
  EXPECT_EQ(points.WayPntName[2], "");
  EXPECT_EQ(points.WayPntName[3], "p0");
  EXPECT_EQ(points.WayPntName[255], "p252");

  // A missing file also empties the list, so old way points do not outlive it.
  EXPECT_EQ(LoadWayPointFile(dir / "none/", points, error), ReadResult::Missing);
  EXPECT_EQ(points.WayPntCount, 0);
}

}  // namespace
}  // namespace ordax
