/*
 * Checks the 128-byte path record in two ways: its byte layout, by encoding a record, reading raw
 * offsets and decoding it again, and the plausibility check, which returns one bit for each field
 * that no drive could give. The layout tests fix the offsets on their own, so an encoder and
 * decoder that were wrong in the same way would still fail. The plausibility test starts from one
 * good record and changes a single field at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "files/path_record_check.h"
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
  // The buffer is filled with a non-zero pattern, so a reserved byte the encoder forgets to write
  // shows up as 0x55.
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
  // An extended value uses 10 bytes of its 16-byte slot, and the other 6 must be zero.
  for (const std::size_t slot : {16u, 32u, 48u, 64u, 80u, 96u}) {
    EXPECT_EQ(bytes.substr(slot + 10, 6), std::string(6, '\0')) << "slot " << slot;
  }
  // The trip slot is shorter: its value ends at 122, and the satellite count starts at 124,
  // leaving two reserved bytes.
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
  // These lie in the unused tails of the elapsed seconds slot (26 to 31) and the latitude slot (42
  // to 47) and in the gap before the satellites. Junk there must not change a value.
  for (const int i : {26, 27, 31, 42, 47, 122, 123}) bytes[i] = 0xEE;
  const PathRecord back = DecodePathRecord(bytes);
  EXPECT_EQ(back.Lat, r.Lat);
  EXPECT_EQ(back.ElapsedSeconds, 0);
  EXPECT_EQ(back.Sats, -1);
}

TEST(PathRecordCheck, ValuesNoDriveGivesAreFlaggedFieldByField) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  // Fits an extended but not a double, so a check that narrowed the value first would see infinity
  // instead.
  const Extended huge = 1e4900L;
  PathRecord real;
  real.Time = EncodeDateTime({2011, 5, 14, 13, 5, 7, 200});
  real.ElapsedDays = 0.5;
  real.ElapsedSeconds = 43200;
  real.Lat = -33.8688197L;
  real.Lon = 151.2092955L;
  real.Alt = -27.5L;
  real.Speed = 87.65L;
  real.Course = 270;
  real.Trip = -12.3L;  // counting down
  real.Sats = 8;
  // The starting record must have no bits set, because each case below expects exactly the bit of
  // the field it changes. Southern latitude, negative altitude and negative trip are all in order.
  EXPECT_EQ(ImplausibleFields(real), 0u);
  EXPECT_EQ(ImplausibleFields(PathRecord{}), 0u) << "a record of zero bytes";

  struct Case {
    // A plain function pointer is enough, as the lambdas capture nothing. The value is passed as
    // an extended and narrowed only for the two double fields.
    void (*change)(PathRecord&, Extended);
    Extended value;
    unsigned field;  // 0: still plausible
  } cases[] = {
      {[](PathRecord& r, Extended v) { r.Lat = v; }, 90, 0},
      {[](PathRecord& r, Extended v) { r.Lat = v; }, -90.0000001L, kRecordLat},
      {[](PathRecord& r, Extended v) { r.Lat = v; }, nan, kRecordLat},
      {[](PathRecord& r, Extended v) { r.Lon = v; }, -180, 0},
      {[](PathRecord& r, Extended v) { r.Lon = v; }, 180.0000001L, kRecordLon},
      {[](PathRecord& r, Extended v) { r.Lon = v; }, -inf, kRecordLon},
      {[](PathRecord& r, Extended v) { r.Alt = v; }, 8848, 0},
      {[](PathRecord& r, Extended v) { r.Alt = v; }, huge, kRecordAlt},
      {[](PathRecord& r, Extended v) { r.Alt = v; }, -1e6L, kRecordAlt},
      {[](PathRecord& r, Extended v) { r.Speed = v; }, 400, 0},
      {[](PathRecord& r, Extended v) { r.Speed = v; }, -1, kRecordSpeed},
      {[](PathRecord& r, Extended v) { r.Speed = v; }, 1e5L, kRecordSpeed},
      {[](PathRecord& r, Extended v) { r.Course = v; }, 360, 0},
      {[](PathRecord& r, Extended v) { r.Course = v; }, nan, kRecordCourse},
      {[](PathRecord& r, Extended v) { r.Trip = v; }, 4000, 0},
      {[](PathRecord& r, Extended v) { r.Trip = v; }, -huge, kRecordTrip},
      {[](PathRecord& r, Extended v) { r.ElapsedSeconds = v; }, 1e300L, kRecordElapsedSeconds},
      {[](PathRecord& r, Extended v) { r.ElapsedDays = static_cast<double>(v); }, 1e300L,
       kRecordElapsedDays},
      {[](PathRecord& r, Extended v) { r.Time = static_cast<double>(v); }, -1, kRecordTime},
      {[](PathRecord& r, Extended v) { r.Time = static_cast<double>(v); }, 3e6L, kRecordTime},
      {[](PathRecord& r, Extended v) { r.Time = static_cast<double>(v); }, nan, kRecordTime},
  };
  for (const Case& c : cases) {
    // Each case works on a fresh copy, so flags from earlier cases cannot add up. Comparing the
    // whole mask also proves that no other field is flagged: a latitude of -90.0000001 gives
    // kRecordLat alone.
    PathRecord r = real;
    c.change(r, c.value);
    EXPECT_EQ(ImplausibleFields(r), c.field) << static_cast<double>(c.value);
  }
  EXPECT_TRUE(PlausiblePosition(real.Lat, real.Lon));
  EXPECT_FALSE(PlausiblePosition(91, 0));
  // A NaN fails every ordered comparison, so the position check has to be written such that it
  // comes out as implausible.
  EXPECT_FALSE(PlausiblePosition(0, nan));
}

}  // namespace
}  // namespace ordax
