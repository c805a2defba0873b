// The companion follows the block by name: before the car runs, while it
// writes, after it ends, and when a new run creates the block anew.
#include "feedview/feed_follower.h"

#include <gtest/gtest.h>

#include "feed_block_rig.h"

namespace ordax {
namespace {

using Status = FeedFollower::Status;

TEST(FeedFollower, FollowsTheCarFromBeforeItStartsToAfterItEnds) {
  const std::string name = test::FeedTestName();
  FeedFollower follower(name);
  EXPECT_FALSE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Missing);

  auto car = std::make_unique<test::CarBlock>(name);
  car->Append(test::FeedAt(9, 0, 3, 35.1L, 137.1L, 40, 0));
  EXPECT_TRUE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Following);
  EXPECT_EQ(follower.Blocks(), 1);
  ASSERT_EQ(follower.Track().size(), 1u);
  EXPECT_FALSE(follower.Poll()) << "nothing new";

  car->Append(test::FeedAt(9, 0, 6, 35.2L, 137.2L, 41, 1));
  car->Append(test::FeedAt(9, 0, 9, 35.3L, 137.3L, 42, 2));
  EXPECT_TRUE(follower.Poll());
  ASSERT_EQ(follower.Track().size(), 3u);
  EXPECT_EQ(follower.Track()[2].Lat, 35.3L);
  EXPECT_EQ(follower.Header().WriteIndex, 3);
  EXPECT_EQ(follower.FirstSlot(), 0);

  // The car ends: its name goes, what was read stays.
  car->Close();
  EXPECT_TRUE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Ended);
  EXPECT_EQ(follower.Track().size(), 3u);
  EXPECT_FALSE(follower.Poll());

  // A new run: its block replaces the old track.
  test::CarBlock next(name);
  EXPECT_TRUE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Following);
  EXPECT_EQ(follower.Blocks(), 2);
  EXPECT_TRUE(follower.Track().empty());
  next.Append(test::FeedAt(10, 0, 0, 36.0L, 138.0L, 0, 0));
  EXPECT_TRUE(follower.Poll());
  ASSERT_EQ(follower.Track().size(), 1u);
  EXPECT_EQ(follower.Track()[0].Lat, 36.0L);
}

TEST(FeedFollower, ABlockReplacedWhileTheCarRunsIsOpenedAgain) {
  const std::string name = test::FeedTestName();
  test::CarBlock crashed(name);
  crashed.Append(test::FeedAt(9, 0, 3, 35.1L, 137.1L, 40, 0));
  FeedFollower follower(name);
  follower.Poll();
  ASSERT_EQ(follower.Track().size(), 1u);

  // The next run holds the instance lock and replaces the leftover block.
  test::CarBlock next(name);
  next.Append(test::FeedAt(9, 5, 0, 35.5L, 137.5L, 0, 0));
  next.Append(test::FeedAt(9, 5, 3, 35.6L, 137.6L, 20, 0));
  EXPECT_TRUE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Following);
  EXPECT_EQ(follower.Blocks(), 2);
  ASSERT_EQ(follower.Track().size(), 2u);
  EXPECT_EQ(follower.Track()[0].Lat, 35.5L);
}

TEST(FeedFollower, ABlockThatIsNoTrackIsNamedAndNotRead) {
  const std::string name = test::FeedTestName();
  SharedMemory small;
  std::string error;
  ASSERT_TRUE(small.Create(name, 1000, SharedMemory::Existing::Replace, error));
  FeedFollower follower(name);
  EXPECT_TRUE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Unreadable);
  EXPECT_NE(follower.Error().find("1000 bytes"), std::string::npos) << follower.Error();
  small.Close();

  // Created, not set up yet: Capacity is still 0.
  SharedMemory fresh;
  ASSERT_TRUE(fresh.Create(name, kFeedBlockSize, SharedMemory::Existing::Replace, error));
  follower.Poll();
  EXPECT_EQ(follower.State(), Status::Unreadable);
  EXPECT_NE(follower.Error().find("Capacity 0"), std::string::npos) << follower.Error();
  FeedBlockWriter(fresh.Data()).Initialise();
  EXPECT_TRUE(follower.Poll());
  EXPECT_EQ(follower.State(), Status::Following);
  EXPECT_EQ(follower.Error(), "");
}

}  // namespace
}  // namespace ordax
