// The track block byte by byte, read back by offsets with the machine's own
// long double (support/file_test_support.h), not by the code under test.
#include "files/track_feed_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "files/track_feed_reader.h"
#include "files/track_feed_writer.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

// A block in ordinary memory, aligned as a mapping is.
class Block {
 public:
  // Words of 64 bits give the alignment, and the zero fill leaves Capacity at 0, the state a
  // reader must refuse until Initialise has run.
  Block() : words_(kFeedBlockSize / 8, 0) {}
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(words_.data()); }
  std::string_view Bytes() {
    return {reinterpret_cast<const char*>(words_.data()), kFeedBlockSize};
  }

 private:
  std::vector<uint64_t> words_;
};
static_assert(kFeedBlockSize % 8 == 0);

// Dividing by powers of two keeps the coordinates exact in binary, and a different k gives a
// different latitude, so one field is enough to tell which record sits in a slot.
FeedRecord Numbered(int k) {
  FeedRecord r;
  r.Lat = 35.0L + k / 1024.0L;
  r.Lon = -139.0L - k / 2048.0L;
  r.Speed = k % 200;
  r.TimeOfDay = FeedTimeOfDay(k / 3600 % 24, k / 60 % 60, k % 60);
  r.Phase = k % 3;
  return r;
}

bool AllZero(std::string_view bytes, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(TrackFeedBlock, HeaderAndRecordsSitAtTheirOffsets) {
  Block block;
  FeedBlockWriter writer(block.Data());
  writer.Initialise();
  // This view looks at the live block, so later checks see later writes without fetching it again.
  std::string_view b = block.Bytes();
  // Capacity is the one field Initialise leaves non-zero.
  EXPECT_EQ(test::Int32At(b, 16), 28800);
  EXPECT_TRUE(AllZero(b, 0, 16));
  EXPECT_TRUE(AllZero(b, 20, kFeedBlockSize));

  FeedRecord first;
  // More digits than a double can hold: the exact comparison below would fail if the value passed
  // through one on its way into the block.
  first.Lat = 35.1234567890123456789L;
  first.Lon = 136.987654321098765L;
  first.Speed = 57.25L;
  first.TimeOfDay = FeedTimeOfDay(10, 20, 33);
  first.Phase = 2;
  writer.Append(first, 10, 20);
  FeedRecord second;
  second.Lat = -33.8688L;
  second.Lon = -70.6693L;
  second.Speed = 0;
  second.TimeOfDay = FeedTimeOfDay(23, 59, 59);
  second.Phase = 1;
  writer.Append(second, 23, 59);

  // Hour and minute are those of the latest Append, and WriteIndex names the slot to be written
  // next, here 2.
  EXPECT_EQ(test::Int32At(b, 0), 23);
  EXPECT_EQ(test::Int32At(b, 4), 59);
  EXPECT_EQ(test::Int32At(b, 8), 2);
  EXPECT_EQ(test::Int32At(b, 12), 0);
  EXPECT_EQ(test::Int32At(b, 16), 28800);
  EXPECT_EQ(test::Int32At(b, 20), 0);

  // Slot 0 at byte 24, slot 1 at byte 88.
  EXPECT_EQ(test::X87At(b, 24), first.Lat);
  EXPECT_EQ(test::X87At(b, 24 + 16), first.Lon);
  EXPECT_EQ(test::X87At(b, 24 + 32), 57.25L);
  // 10:20:33 is 37233 seconds, stored as a fraction of a day.
  EXPECT_EQ(test::DoubleAt(b, 24 + 48), (10 * 3600 + 20 * 60 + 33) / 86400.0);
  EXPECT_EQ(test::Int32At(b, 24 + 56), 2);
  EXPECT_EQ(test::X87At(b, 88), -33.8688L);
  EXPECT_EQ(test::X87At(b, 88 + 16), -70.6693L);
  EXPECT_EQ(test::X87At(b, 88 + 32), 0.0L);
  EXPECT_EQ(test::DoubleAt(b, 88 + 48), 86399 / 86400.0);
  EXPECT_EQ(test::Int32At(b, 88 + 56), 1);
  for (std::size_t slot : {24u, 88u}) {
    // An extended value fills 10 of its 16 bytes, which leaves six bytes of padding after each of
    // the three; four more follow the phase at the slot's end. All must be zero, not leftovers
    // from memory.
    for (std::size_t pad : {10u, 26u, 42u}) {
      EXPECT_TRUE(AllZero(b, slot + pad, slot + pad + 6)) << "slot " << slot << " pad " << pad;
    }
    EXPECT_TRUE(AllZero(b, slot + 60, slot + 64)) << "slot " << slot;
  }
  // Two slots of 64 bytes after the 24-byte header end at 152.
  EXPECT_TRUE(AllZero(b, 152, kFeedBlockSize));
}

// What a block written by another program holds, decoded by ours.
TEST(TrackFeedBlock, ReaderDecodesBytesWrittenByOffset) {
  Block block;
  unsigned char* d = block.Data();
  // In order: last hour, last minute, WriteIndex, a zero, Capacity, a zero.
  const int32_t header[] = {14, 7, 1, 0, 28800, 0};
  std::memcpy(d, header, sizeof header);
  const long double lat = 43.0641L, lon = 141.3469L, speed = 112.5L;
  // Ten bytes are copied, not sizeof, because the rest of a long double is padding with no defined
  // contents.
  std::memcpy(d + 24, &lat, 10);
  std::memcpy(d + 24 + 16, &lon, 10);
  std::memcpy(d + 24 + 32, &speed, 10);
  const double time = (14 * 3600 + 7 * 60 + 3) / 86400.0;
  std::memcpy(d + 24 + 48, &time, 8);
  const int32_t phase = 1;
  std::memcpy(d + 24 + 56, &phase, 4);

  FeedRecords read;
  ASSERT_TRUE(FeedBlockReader(d).ReadAll(read));
  EXPECT_EQ(read.Header.LastHour, 14);
  EXPECT_EQ(read.Header.LastMinute, 7);
  EXPECT_EQ(read.Header.WriteIndex, 1);
  ASSERT_EQ(read.Records.size(), 1u);
  EXPECT_EQ(read.First, 0);
  EXPECT_EQ(read.Records[0].Lat, lat);
  EXPECT_EQ(read.Records[0].Lon, lon);
  EXPECT_EQ(read.Records[0].Speed, speed);
  EXPECT_EQ(read.Records[0].TimeOfDay, time);
  EXPECT_EQ(FeedSecondsOfDay(read.Records[0].TimeOfDay), 14 * 3600 + 7 * 60 + 3);
  EXPECT_EQ(read.Records[0].Phase, 1);
}

TEST(TrackFeedBlock, RingWrapsAfter28800RecordsAndOverwritesTheOldest) {
  Block block;
  FeedBlockWriter writer(block.Data());
  writer.Initialise();
  // One record short of full: WriteIndex stands at the last slot, 28799, and the next Append takes
  // it back to 0.
  for (int k = 0; k < kFeedCapacity - 1; ++k) writer.Append(Numbered(k), 1, 2);
  EXPECT_EQ(writer.WriteIndex(), 28799);
  writer.Append(Numbered(28799), 3, 4);
  std::string_view b = block.Bytes();
  EXPECT_EQ(test::Int32At(b, 8), 0);
  EXPECT_EQ(test::X87At(b, 24 + 64 * 28799), Numbered(28799).Lat);
  // Ties the layout to a plain number: a 24-byte header and 28800 slots of 64 bytes.
  EXPECT_EQ(24 + 64 * 28799 + 64, 1843224);

  FeedRecords all;
  ASSERT_TRUE(FeedBlockReader(block.Data()).ReadAll(all));
  // Slot 0, the one written next, is left out.
  ASSERT_EQ(all.Records.size(), 28799u);
  EXPECT_EQ(all.First, 1);
  EXPECT_EQ(all.Records.front().Lat, Numbered(1).Lat);
  EXPECT_EQ(all.Records.back().Lat, Numbered(28799).Lat);

  // Record 28800 replaces record 0 in slot 0. Slot 1 still holds record 1 but is now next to be
  // written, so reading starts at slot 2.
  writer.Append(Numbered(28800), 5, 6);
  EXPECT_EQ(test::Int32At(b, 8), 1);
  EXPECT_EQ(test::X87At(b, 24), Numbered(28800).Lat);
  EXPECT_EQ(test::X87At(b, 88), Numbered(1).Lat);
  ASSERT_TRUE(FeedBlockReader(block.Data()).ReadAll(all));
  EXPECT_EQ(all.First, 2);
  EXPECT_EQ(all.Records.back().Lat, Numbered(28800).Lat);

  // Across the wrap, from slot 28799 to slot 1.
  FeedRecords since;
  // The argument is a slot, not a record number; slots 28799 and 0 are returned, in the order they
  // were written.
  ASSERT_TRUE(FeedBlockReader(block.Data()).ReadSince(28799, since));
  ASSERT_EQ(since.Records.size(), 2u);
  EXPECT_EQ(since.First, 28799);
  EXPECT_EQ(since.Records[0].Lat, Numbered(28799).Lat);
  EXPECT_EQ(since.Records[1].Lat, Numbered(28800).Lat);
}

TEST(TrackFeedBlock, ReaderTakesTheRecordsWrittenAndRefusesWhatIsNoTrack) {
  Block block;
  FeedRecords read;
  // One reader serves the whole test while the block changes under it, so the header has to be
  // read afresh on every call.
  const FeedBlockReader reader(block.Data());
  EXPECT_FALSE(reader.ReadAll(read)) << "Capacity 0: not set up yet";

  FeedBlockWriter writer(block.Data());
  writer.Initialise();
  ASSERT_TRUE(reader.ReadAll(read));
  EXPECT_TRUE(read.Records.empty());
  for (int k = 0; k < 3; ++k) writer.Append(Numbered(k), 0, 0);
  ASSERT_TRUE(reader.ReadAll(read));
  ASSERT_EQ(read.Records.size(), 3u);
  EXPECT_EQ(read.Records[2].Phase, 2);
  ASSERT_TRUE(reader.ReadSince(1, read));
  ASSERT_EQ(read.Records.size(), 2u);
  EXPECT_EQ(read.First, 1);
  // Starting at WriteIndex succeeds with no records, which keeps "nothing new" apart from "not
  // readable".
  ASSERT_TRUE(reader.ReadSince(3, read));
  EXPECT_TRUE(read.Records.empty());

  // One past the last slot, 28799.
  const int32_t badIndex = 28800;
  std::memcpy(block.Data() + 8, &badIndex, 4);
  EXPECT_FALSE(reader.ReadAll(read));
  const int32_t badCapacity = 100;
  // Index 100 would be valid in a ring of 28800 slots, so it is the wrong Capacity that makes this
  // block unreadable.
  std::memcpy(block.Data() + 8, &badCapacity, 4);
  std::memcpy(block.Data() + 16, &badCapacity, 4);
  EXPECT_FALSE(reader.ReadAll(read));
}

}  // namespace
}  // namespace ordax
