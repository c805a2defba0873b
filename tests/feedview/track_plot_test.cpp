// The track's picture: north up, true shape, fitted and centred, one run per
// phase joined end to start.
#include "feedview/track_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "feed_block_rig.h"

namespace ordax {
namespace {

TEST(TrackPlot, FitsTheTrackNorthUpWithItsTrueShape) {
  // 0.01 degrees north, then 0.01 degrees of longitude east at 60 N: half as
  // long on the ground.
  std::deque<FeedRecord> track = {
      test::FeedAt(9, 0, 0, 60.0L, 10.0L, 50, 0),
      test::FeedAt(9, 0, 3, 60.01L, 10.0L, 50, 0),
      test::FeedAt(9, 0, 6, 60.01L, 10.01L, 50, 2),
  };
  const std::vector<PlotRun> runs = PlotTrack(track, 220, 220, 10);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Phase, 0);
  EXPECT_EQ(runs[1].Phase, 2);
  ASSERT_EQ(runs[0].Points.size(), 2u);
  ASSERT_EQ(runs[1].Points.size(), 2u);
  const PlotPoint start = runs[0].Points[0], turn = runs[0].Points[1], end = runs[1].Points[1];
  EXPECT_EQ(runs[1].Points[0].X, turn.X);
  EXPECT_EQ(runs[1].Points[0].Y, turn.Y);
  // North is up and fills the height; east is half of it, centred.
  EXPECT_NEAR(start.Y, 210, 1e-6);
  EXPECT_NEAR(turn.Y, 10, 1e-6);
  EXPECT_NEAR(end.Y, 10, 1e-6);
  EXPECT_NEAR(start.X, turn.X, 1e-9);
  const double cos60 = std::cos(60.005 * 3.14159265358979323846 / 180);
  EXPECT_NEAR(end.X - turn.X, 200 * cos60, 0.01);
  EXPECT_NEAR((start.X + end.X) / 2, 110, 1e-6);
}

TEST(TrackPlot, ACarStandingStillIsADotInTheMiddleAndBadPositionsAreLeftOut) {
  std::deque<FeedRecord> track = {
      test::FeedAt(9, 0, 0, 35.0L, 135.0L, 0, 0),
      test::FeedAt(9, 1, 0, std::numeric_limits<Extended>::quiet_NaN(), 135.0L, 0, 0),
      test::FeedAt(9, 2, 0, 35.0L, 999.0L, 0, 0),
      test::FeedAt(9, 3, 0, 35.0L, 135.0L, 0, 0),
  };
  const std::vector<PlotRun> runs = PlotTrack(track, 100, 60, 5);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].Points.size(), 2u);
  for (const PlotPoint& p : runs[0].Points) {
    EXPECT_NEAR(p.X, 50, 1e-9);
    EXPECT_NEAR(p.Y, 30, 1e-9);
  }
  EXPECT_TRUE(PlotTrack({}, 100, 60, 5).empty());
  EXPECT_TRUE(PlotTrack(track, 8, 8, 5).empty()) << "no room inside the margin";
}

}  // namespace
}  // namespace ordax
