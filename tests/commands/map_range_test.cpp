/*
 * Checks that the W and Z buttons move the map range one step up or down, stop at either end and
 * leave unknown values alone.
 */
#include "commands/map_range.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

TEST(MapRange, WWidensAndZNarrowsOneStepBetweenTheThreeRanges) {
  struct Case {
    Extended From, AfterW, AfterZ;
  };
  const Case cases[] = {
      {200, 500, 200},
      {500, 1000, 200},
      {1000, 1000, 500},
      // A range that is none of the three stays.
      {300, 300, 300},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    RallyState s;
    s.StageMapScale = c.From;
    {
      FixGuard g(s);
      SpeedButtonWClick(g);
    }
    EXPECT_EQ(s.StageMapScale, c.AfterW) << c.From;
    // W may have moved the range, so Z needs the starting value put back.
    s.StageMapScale = c.From;
    {
      FixGuard g(s);
      SpeedButtonZClick(g);
    }
    EXPECT_EQ(s.StageMapScale, c.AfterZ) << c.From;
  }
}

}  // namespace
}  // namespace ordax
