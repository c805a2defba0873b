// The feed thread against real blocks: what it writes, the name removed when
// it stops, a pause cut short by the stop, a block it cannot create, and a
// block of the name that exists already, with and without the instance lock.
#include "app/track_feed.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "files/track_feed_reader.h"

namespace ordax {
namespace {

using namespace std::chrono_literals;

std::string TestName() {
  static int counter = 0;
  return "/ordax-test-feed-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

TrackFeed::Options Fast(const std::string& name) {
  TrackFeed::Options o;
  o.Name = name;
  o.Pause = 5ms;
  return o;
}

void Drive(RallyState& s, int min, int sec, Extended lat) {
  const FixGuard g(s);
  s.GpsConnected = true;
  s.GpsHour = 9;
  s.GpsMin = static_cast<Word>(min);
  s.GpsSec = static_cast<Word>(sec);
  s.GpsLat = lat;
  s.GpsLon = 139.5L;
  s.GpsSpeed = 50;
}

// Waits, for a while at most, until the block's WriteIndex reaches `index`.
bool WaitForIndex(const SharedMemory& block, int32_t index) {
  const FeedBlockReader reader(block.Data());
  for (int i = 0; i < 2000; ++i) {
    FeedHeader h;
    if (reader.ReadHeader(h) && h.WriteIndex == index) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

TEST(TrackFeed, WritesWhatTheStateShowsAndRemovesTheNameWhenItStops) {
  const std::string name = TestName();
  RallyState state;
  Drive(state, 30, 3, 35.25L);
  TrackFeed feed(Fast(name));
  feed.Start(state, true);
  ASSERT_TRUE(feed.On());
  SharedMemory companion;
  std::string error;
  ASSERT_EQ(companion.OpenReadOnly(name, kFeedBlockSize, error), SharedMemory::OpenResult::Ok)
      << error;
  ASSERT_TRUE(WaitForIndex(companion, 1));
  Drive(state, 30, 6, 35.5L);
  ASSERT_TRUE(WaitForIndex(companion, 2));

  feed.Stop();
  EXPECT_FALSE(feed.Running());
  EXPECT_FALSE(companion.StillNamed());
  SharedMemory late;
  EXPECT_EQ(late.OpenReadOnly(name, kFeedBlockSize, error), SharedMemory::OpenResult::Missing);
  // What the companion mapped stays readable.
  FeedRecords read;
  ASSERT_TRUE(FeedBlockReader(companion.Data()).ReadAll(read));
  ASSERT_EQ(read.Records.size(), 2u);
  EXPECT_EQ(read.Records[0].Lat, 35.25L);
  EXPECT_EQ(read.Records[1].Lat, 35.5L);
  EXPECT_EQ(read.Records[1].TimeOfDay, FeedTimeOfDay(9, 30, 6));
  EXPECT_EQ(read.Header.LastHour, 9);
  EXPECT_EQ(read.Header.LastMinute, 30);
}

TEST(TrackFeed, StopCutsThePauseShort) {
  TrackFeed::Options o = Fast(TestName());
  o.Pause = std::chrono::hours(1);
  RallyState state;
  TrackFeed feed(o);
  feed.Start(state, true);
  ASSERT_TRUE(feed.Running());
  std::this_thread::sleep_for(20ms);  // into the pause
  auto stopped = std::async(std::launch::async, [&feed] { feed.Stop(); });
  ASSERT_EQ(stopped.wait_for(30s), std::future_status::ready) << "Stop waited for the pause";
}

TEST(TrackFeed, ABlockThatCannotBeCreatedLeavesTheFeedOffAndTheRestRunning) {
  RallyState state;
  Drive(state, 30, 3, 35.25L);
  TrackFeed feed(Fast("/ordax/no-such-name"));
  testing::internal::CaptureStderr();
  feed.Start(state, true);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(feed.On());
  EXPECT_TRUE(feed.Running());
  EXPECT_NE(said.find("track feed is off: /ordax/no-such-name: "), std::string::npos) << said;
  // The state stays usable while the thread idles.
  for (int sec = 6; sec < 30; sec += 3) {
    Drive(state, 30, sec, 35.5L);
    std::this_thread::sleep_for(5ms);
  }
  feed.Stop();
  EXPECT_FALSE(feed.Running());
}

// A block that another user planted under the feed's name: the feed stays off
// rather than publish into it or take it away, and says whose it is.
TEST(TrackFeed, AnotherUsersBlockTurnsTheFeedOffWithANoticeNamingItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "a block of another user needs root to make (fchown)";
  const std::string name = TestName();
  const int fd = ::shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::fchown(fd, 54321, 54321), 0);
  ::close(fd);
  RallyState state;
  TrackFeed feed(Fast(name));
  testing::internal::CaptureStderr();
  feed.Start(state, true);
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(feed.On());
  EXPECT_EQ(feed.Notice(),
            std::string(kFeedForeignText) + name + ": a block of uid 54321 holds the name");
  feed.Stop();
  struct stat st {};
  EXPECT_EQ(::stat(("/dev/shm" + name).c_str(), &st), 0) << "the block was removed";
  ::shm_unlink(name.c_str());
}

// A block of the name made before the feed starts: left by a run that died
// (nobody holds it), or held by a live process (here this one).
struct ExistingCase {
  const char* what;
  bool held;
  bool holdsInstanceLock;
  bool on;
};

class ExistingBlock : public testing::TestWithParam<ExistingCase> {};

TEST_P(ExistingBlock, IsCreatedAnewOrLeavesTheFeedOff) {
  const ExistingCase& c = GetParam();
  const std::string name = TestName();
  SharedMemory old;
  std::string error;
  if (c.held) {
    ASSERT_TRUE(old.Create(name, kFeedBlockSize, SharedMemory::Existing::Refuse, error));
    old.Data()[kFeedCapacityOffset] = 0x5A;
  } else {
    const pid_t pid = ::fork();
    if (pid == 0) {
      SharedMemory left;
      ::_exit(left.Create(name, kFeedBlockSize, SharedMemory::Existing::Refuse, error) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  RallyState state;
  Drive(state, 30, 3, 35.25L);
  TrackFeed feed(Fast(name));
  testing::internal::CaptureStderr();
  feed.Start(state, c.holdsInstanceLock);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(feed.On(), c.on);
  if (c.on) {
    SharedMemory companion;
    ASSERT_EQ(companion.OpenReadOnly(name, kFeedBlockSize, error), SharedMemory::OpenResult::Ok);
    EXPECT_TRUE(WaitForIndex(companion, 1));
    if (c.held) {
      EXPECT_FALSE(old.StillNamed()) << "the old block kept the name";
    }
  }
  feed.Stop();
  if (c.held) {
    EXPECT_EQ(old.Data()[kFeedCapacityOffset], 0x5A) << "the feed wrote into a block not its own";
    EXPECT_EQ(old.StillNamed(), !c.on);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExistingBlock,
                         testing::Values(ExistingCase{"LeftoverUnderTheLock", false, true, true},
                                         ExistingCase{"LeftoverWithoutTheLock", false, false, true},
                                         ExistingCase{"HeldUnderTheLock", true, true, true},
                                         ExistingCase{"HeldWithoutTheLock", true, false, false}),
                         [](const testing::TestParamInfo<ExistingCase>& p) {
                           return p.param.what;
                         });

}  // namespace
}  // namespace ordax
