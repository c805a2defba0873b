#include <gtest/gtest.h>

#include <string>

#include "files/path_record_codec.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

TEST(PathRecordCodec, FieldsSitAtTheirOffsetsAndReservedBytesAreZero) {
  PathRecord r;
  r.Time = EncodeDateTime({2011, 5, 14, 13, 5, 7, 200});
  r.ElapsedDays = 754.6 / 86400;
  r.ElapsedSeconds = 754.6L;
  r.Lat = 35.1234567L;
  r.Lon = 136.1234567L;
  r.Alt = 123.45L;
  r.Speed = 87.65L;
  r.Course = 270.0L;
  r.Trip = 12.345L;
  r.Sats = 8;
  std::string bytes(128, '\x55');
  EncodePathRecord(r, reinterpret_cast<unsigned char*>(bytes.data()));

  EXPECT_EQ(test::DoubleAt(bytes, 0), r.Time);
  EXPECT_EQ(test::DoubleAt(bytes, 8), r.ElapsedDays);
  EXPECT_EQ(test::X87At(bytes, 16), r.ElapsedSeconds);
  EXPECT_EQ(test::X87At(bytes, 32), r.Lat);
  EXPECT_EQ(test::X87At(bytes, 48), r.Lon);
  EXPECT_EQ(test::X87At(bytes, 64), r.Alt);
  EXPECT_EQ(test::X87At(bytes, 80), r.Speed);
  EXPECT_EQ(test::X87At(bytes, 96), r.Course);
  EXPECT_EQ(test::X87At(bytes, 112), r.Trip);
  EXPECT_EQ(test::Int32At(bytes, 124), 8);
  for (const std::size_t slot : {16u, 32u, 48u, 64u, 80u, 96u}) {
    EXPECT_EQ(bytes.substr(slot + 10, 6), std::string(6, '\0')) << "slot " << slot;
  }
  EXPECT_EQ(bytes.substr(122, 2), std::string(2, '\0'));

  const PathRecord back = DecodePathRecord(reinterpret_cast<const unsigned char*>(bytes.data()));
  EXPECT_EQ(back.Time, r.Time);
  EXPECT_EQ(back.ElapsedDays, r.ElapsedDays);
  EXPECT_EQ(back.ElapsedSeconds, r.ElapsedSeconds);
  EXPECT_EQ(back.Lat, r.Lat);
  EXPECT_EQ(back.Lon, r.Lon);
  EXPECT_EQ(back.Alt, r.Alt);
  EXPECT_EQ(back.Speed, r.Speed);
  EXPECT_EQ(back.Course, r.Course);
  EXPECT_EQ(back.Trip, r.Trip);
  EXPECT_EQ(back.Sats, r.Sats);
}

TEST(PathRecordCodec, ReaderIgnoresReservedBytes) {
  PathRecord r;
  r.Lat = -33.8688197L;
  r.Sats = -1;
  unsigned char bytes[128];
  EncodePathRecord(r, bytes);
  for (const int i : {26, 27, 31, 42, 47, 122, 123}) bytes[i] = 0xEE;
  const PathRecord back = DecodePathRecord(bytes);
  EXPECT_EQ(back.Lat, r.Lat);
  EXPECT_EQ(back.ElapsedSeconds, 0);
  EXPECT_EQ(back.Sats, -1);
}

}  // namespace
}  // namespace ordax
