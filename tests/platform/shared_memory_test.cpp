// Named shared memory as the track feed uses it, against real blocks: a block
// left by a process that died, one that a live process holds open or only
// mapped, the name removed at the creator's close, and creation that fails.
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ordax {
namespace {

constexpr std::size_t kSize = 64 * 1024;

// Gives each test a block name of its own: the pid separates test programs running at once, the
// counter the tests within one program. The destructor unlinks the name whether or not the test
// left a block, and ignores the result.
class SharedMemoryTest : public ::testing::Test {
 protected:
  SharedMemoryTest() {
    static int counter = 0;
    name_ = "/ordax-test-shm-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
  }
  ~SharedMemoryTest() override { ::shm_unlink(name_.c_str()); }

  bool Exists() const {
    const int fd = ::shm_open(name_.c_str(), O_RDONLY, 0);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  }

  std::string name_;
};

// A process that creates the block, marks its first byte and dies without
// closing anything, as a crashed run does.
void LeaveBlockOfDeadProcess(const std::string& name) {
  // The child leaves through _exit, which runs no destructors, so the block is never closed and
  // its name outlives the process. A failed Create exits with 1, which the check on the status
  // below turns into a test failure.
  const pid_t pid = ::fork();
  if (pid == 0) {
    SharedMemory block;
    std::string error;
    if (!block.Create(name, kSize, SharedMemory::Existing::Refuse, error)) ::_exit(1);
    // Any new block starts as zeros, so this nonzero mark tells the old block from a replacement.
    block.Data()[0] = 0x5A;
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A live process that holds the block: open, or mapped after closing its
// descriptor. It runs until the object ends.
class Holder {
 public:
  enum Kind { Descriptor, MappingOnly };
  Holder(const std::string& name, Kind kind) {
    // The child reports through `ready` that it has the block, and waits on `release` until the
    // parent lets it go. Each side closes the ends it does not use; otherwise the end of a pipe
    // would never be seen.
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
      void* data = fd < 0 ? MAP_FAILED : ::mmap(nullptr, kSize, PROT_READ, MAP_SHARED, fd, 0);
      // Exiting closes the child's end of `ready`, so the parent reads 0 bytes and started_ stays
      // false.
      if (data == MAP_FAILED) ::_exit(1);
      if (kind == MappingOnly) ::close(fd);
      const char c = 'r';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      char d = 0;
      // Nothing is ever written to this pipe. The read returns 0 once the parent closes its end or
      // dies, so the child cannot outlive the test program.
      while (::read(release[0], &d, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    started_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~Holder() {
    // Closing comes before waiting: the child exits only at the end of this pipe, and waitpid
    // would otherwise block forever.
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return started_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool started_ = false;
};

TEST_F(SharedMemoryTest, CreatesAPrivateZeroBlockThatReadersOpenByName) {
  SharedMemory block;
  std::string error;
  ASSERT_TRUE(block.Create(name_, kSize, SharedMemory::Existing::Refuse, error)) << error;
  ASSERT_EQ(block.Size(), kSize);
  for (std::size_t i = 0; i < kSize; ++i) ASSERT_EQ(block.Data()[i], 0) << i;

  const int fd = ::shm_open(name_.c_str(), O_RDONLY, 0);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  ::close(fd);
  // Read and write for the owner, nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(static_cast<std::size_t>(st.st_size), kSize);

  block.Data()[100] = 7;
  SharedMemory reader;
  ASSERT_EQ(reader.OpenReadOnly(name_, kSize, error), SharedMemory::OpenResult::Ok) << error;
  EXPECT_EQ(reader.Data()[100], 7);
  // Written after the reader opened, so seeing 8 shows that both map the same memory and the
  // reader has no copy.
  block.Data()[101] = 8;
  EXPECT_EQ(reader.Data()[101], 8);
  EXPECT_TRUE(reader.StillNamed());

  SharedMemory second;
  EXPECT_FALSE(second.Create(name_, kSize, SharedMemory::Existing::Refuse, error));
  EXPECT_NE(error.find(name_ + ": "), std::string::npos) << error;
  EXPECT_EQ(block.Data()[100], 7);
}

TEST_F(SharedMemoryTest, CloseRemovesTheNameAndReadersKeepTheirMapping) {
  SharedMemory block, reader;
  std::string error;
  ASSERT_TRUE(block.Create(name_, kSize, SharedMemory::Existing::Refuse, error)) << error;
  block.Data()[5] = 42;
  ASSERT_EQ(reader.OpenReadOnly(name_, kSize, error), SharedMemory::OpenResult::Ok) << error;
  block.Close();
  EXPECT_FALSE(Exists());
  // The mapping outlives the name: the reader can still read its bytes, and StillNamed tells it
  // that the name no longer leads to its block.
  EXPECT_FALSE(reader.StillNamed());
  EXPECT_EQ(reader.Data()[5], 42);
  SharedMemory late;
  EXPECT_EQ(late.OpenReadOnly(name_, kSize, error), SharedMemory::OpenResult::Missing);
}

TEST_F(SharedMemoryTest, CloseLeavesANewBlockOfTheNameAlone) {
  SharedMemory first, second;
  std::string error;
  ASSERT_TRUE(first.Create(name_, kSize, SharedMemory::Existing::Refuse, error)) << error;
  ASSERT_TRUE(second.Create(name_, kSize, SharedMemory::Existing::Replace, error)) << error;
  // The name now belongs to the second block. If Close unlinked by name alone, it would take that
  // block's name away.
  first.Close();
  EXPECT_TRUE(Exists());
  EXPECT_TRUE(second.StillNamed());
  second.Close();
  EXPECT_FALSE(Exists());
}

// One combination of leftover block, holder and permission, with the result expected. `holder`
// counts only when `held` is true, and `what` becomes the test's name, so it must hold only
// letters, digits and underscores.
struct ExistingCase {
  const char* what;
  bool held;
  Holder::Kind holder;
  SharedMemory::Existing existing;
  bool created;
};

class ExistingBlock : public SharedMemoryTest,
                      public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingBlock, IsReplacedOnlyWhenAllowed) {
  const ExistingCase& c = GetParam();
  LeaveBlockOfDeadProcess(name_);
  ASSERT_TRUE(Exists());
  std::unique_ptr<Holder> holder;
  if (c.held) {
    holder = std::make_unique<Holder>(name_, c.holder);
    ASSERT_TRUE(holder->Started());
  }
  SharedMemory block;
  std::string error;
  EXPECT_EQ(block.Create(name_, kSize, c.existing, error), c.created) << error;
  if (c.created) {
    // A 0 here means fresh memory; the dead process left 0x5A in this byte.
    EXPECT_EQ(block.Data()[0], 0) << "the old block's bytes";
  } else {
    EXPECT_NE(error.find(name_), std::string::npos) << error;
    SharedMemory old;
    ASSERT_EQ(old.OpenReadOnly(name_, kSize, error), SharedMemory::OpenResult::Ok);
    EXPECT_EQ(old.Data()[0], 0x5A) << "the old block was touched";
  }
}

// Replace takes the name even from a block that is still mapped, while ReplaceUnheld gives way to
// a holder, whether it has a descriptor or just a mapping. Refuse fails even on a leftover that
// nobody holds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExistingBlock,
    ::testing::Values(ExistingCase{"LeftoverRefused", false, Holder::Descriptor,
                                   SharedMemory::Existing::Refuse, false},
                      ExistingCase{"LeftoverReplacedWhenUnheld", false, Holder::Descriptor,
                                   SharedMemory::Existing::ReplaceUnheld, true},
                      ExistingCase{"LeftoverReplaced", false, Holder::Descriptor,
                                   SharedMemory::Existing::Replace, true},
                      ExistingCase{"OpenElsewhereKept", true, Holder::Descriptor,
                                   SharedMemory::Existing::ReplaceUnheld, false},
                      ExistingCase{"MappedElsewhereKept", true, Holder::MappingOnly,
                                   SharedMemory::Existing::ReplaceUnheld, false},
                      ExistingCase{"MappedElsewhereReplacedUnderTheLock", true, Holder::MappingOnly,
                                   SharedMemory::Existing::Replace, true}),
    [](const ::testing::TestParamInfo<ExistingCase>& p) { return p.param.what; });

// A block of the name that another user made: never removed, whatever the
// caller allows, and its owner named. (Planting as another user needs root.)
TEST_F(SharedMemoryTest, ABlockOfAnotherUserIsNeverReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "a block of another user needs root to make (fchown)";
  const int fd = ::shm_open(name_.c_str(), O_CREAT | O_EXCL | O_RDWR, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, kSize), 0);
  // 54321 is an arbitrary uid that must differ from the test's own; the error text expected below
  // repeats it.
  ASSERT_EQ(::fchown(fd, 54321, 54321), 0);
  ::close(fd);
  for (const auto existing :
       {SharedMemory::Existing::Replace, SharedMemory::Existing::ReplaceUnheld,
        SharedMemory::Existing::Refuse}) {
    SharedMemory block;
    std::string error;
    EXPECT_FALSE(block.Create(name_, kSize, existing, error));
    EXPECT_TRUE(block.Foreign());
    EXPECT_EQ(error, name_ + ": a block of uid 54321 holds the name");
    EXPECT_TRUE(Exists());
  }
  // Ours again: a leftover, replaced as before.
  ::shm_unlink(name_.c_str());
  // With a block of our own under the same name, Replace works again, so the refusals above came
  // from the owner and not from the name.
  LeaveBlockOfDeadProcess(name_);
  SharedMemory block;
  std::string error;
  EXPECT_TRUE(block.Create(name_, kSize, SharedMemory::Existing::Replace, error)) << error;
  EXPECT_FALSE(block.Foreign());
}

TEST_F(SharedMemoryTest, FailedCreationLeavesNothingBehind) {
  SharedMemory block;
  std::string error;
  // The second slash makes this a name that shm_open does not accept, so creation fails before
  // there is a block.
  EXPECT_FALSE(block.Create("/ordax/not-a-name", kSize, SharedMemory::Existing::Replace, error));
  EXPECT_NE(error.find("/ordax/not-a-name: "), std::string::npos) << error;
  EXPECT_FALSE(block.IsOpen());

  // More than any address space maps.
  error.clear();
  // 2^62 still fits a signed 64-bit file size, so the number itself is valid. Whichever step
  // fails, the name must be gone afterwards, as the last check shows.
  EXPECT_FALSE(block.Create(name_, std::size_t{1} << 62, SharedMemory::Existing::Replace, error));
  EXPECT_NE(error.find(name_ + ": "), std::string::npos) << error;
  EXPECT_FALSE(block.IsOpen());
  EXPECT_FALSE(Exists());
}

TEST_F(SharedMemoryTest, ReaderRefusesABlockTooSmall) {
  SharedMemory block, reader;
  std::string error;
  ASSERT_TRUE(block.Create(name_, 100, SharedMemory::Existing::Refuse, error)) << error;
  // One byte more than the block has. The error must give the real size, 100, and not the 101
  // asked for.
  EXPECT_EQ(reader.OpenReadOnly(name_, 101, error), SharedMemory::OpenResult::Failed);
  EXPECT_NE(error.find("100 bytes"), std::string::npos) << error;
  EXPECT_FALSE(reader.IsOpen());
}

}  // namespace
}  // namespace ordax
