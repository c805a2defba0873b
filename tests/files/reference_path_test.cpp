/*
 * Drives LoadReferencePath against scratch folders to pin down which path file becomes the
 * reference for a car's position. A file's name carries its start in units of 1e-7 degree, and
 * that start is compared with the car; the 128-byte records inside supply the positions
 * afterwards. PathBytes and ReferenceName build the contents and the name separately, so a test
 * can make them disagree. A ReferencePath keeps its state between loads: a RefCount above zero
 * makes the next load leave it alone. The last test closes the loop by letting SaveStagePath write
 * the file that the loader must find.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/text.h"
#include "files/path_file.h"
#include "files/path_record_codec.h"
#include "files/reference_path_file.h"
#include "support/file_test_support.h"

namespace ordax {
namespace {

constexpr Extended kEarthRadius = 6367444.5L;
constexpr Extended kCarLat = 35.5L, kCarLon = 136.25L;

// A path file of n records whose positions are lat + i * 1e-5, lon.
std::string PathBytes(std::size_t n, Extended lat, Extended lon) {
  // The loader sees a record as 128 consecutive bytes, so record i starts at i * 128 and the file
  // size alone gives the count.
  std::string bytes(n * 128, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    PathRecord r;
    r.Lat = lat + static_cast<Extended>(i) * 0.00001L;
    r.Lon = lon;
    EncodePathRecord(r, reinterpret_cast<unsigned char*>(bytes.data()) + i * 128);
  }
  return bytes;
}

// Latitude takes nine digits and longitude ten, zero-padded, with a minus sign in front that adds
// a character. 35.5 and 136.25 give PTH_3550000001362500000.dtb, which has 27 characters.
// Truncation shifts the start by less than 1e-7 degree, about 11 mm on the ground.
std::string ReferenceName(Extended lat, Extended lon) {
  return Format("PTH_%.9d%.10d.dtb", TruncToInt(lat * 10000000), TruncToInt(lon * 10000000));
}

Extended NorthBy(Extended metres) {
  return kCarLat + metres / (kPi * kEarthRadius) * 180;
}

class ReferencePathTest : public ::testing::Test {
 protected:
  bool Load(Extended lat = kCarLat, Extended lon = kCarLon) {
    // The error text is reset here, but ref_ is not: a second Load in the same test meets whatever
    // the first one left in it.
    error_.clear();
    return LoadReferencePath(ref_, dir_.Path(), lat, lon, kEarthRadius, error_);
  }
  test::ScratchFolder dir_;
  ReferencePath ref_;
  std::string error_;
};

TEST_F(ReferencePathTest, StartWithin300MetresLoads) {
  struct Case {
    Extended metresNorth;
    bool loads;
  } cases[] = {{0, true}, {299, true}, {-299, true}, {301, false}, {-301, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.metresNorth));
    test::ScratchFolder dir;
    // The records lie near 1 N 2 E, far from the car, so the start in the name alone decides
    // whether the file is taken. One metre on either side of 300 is far more than the name's
    // truncation can move.
    test::WriteBytes(dir / ReferenceName(NorthBy(c.metresNorth), kCarLon), PathBytes(20, 1, 2));
    ReferencePath ref;
    std::string error;
    ASSERT_TRUE(LoadReferencePath(ref, dir.Path(), kCarLat, kCarLon, kEarthRadius, error));
    EXPECT_EQ(ref.RefCount, c.loads ? 20 : 0);
  }
}

TEST_F(ReferencePathTest, StartExactlyOnTheWindowEdgeDoesNotLoad) {
  // The start is read back from the name because truncation has changed it; the car is then placed
  // against that value. Using the same longitude for both leaves latitude as the sole difference.
  const std::string name = ReferenceName(NorthBy(300.5L), kCarLon + 0.001L);
  Extended lat = 0, lon = 0;
  ASSERT_TRUE(ReferenceNameStart(name, lat, lon));
  // Place the car so that its window ends exactly at the file's start.
  const Extended dLat = 300 / (kPi * kEarthRadius) * 180;
  // Subtracting dLat and adding it again can miss lat by a rounding step, so the loop moves the
  // car by one representable value at a time, up to eight times, until the sum is exact.
  Extended car = lat - dLat;
  for (int i = 0; i < 8 && car + dLat != lat; ++i)
    car = std::nextafter(car, car + dLat < lat ? 99.0L : -99.0L);
  ASSERT_EQ(car + dLat, lat);
  test::WriteBytes(dir_ / name, PathBytes(20, 1, 2));
  ASSERT_TRUE(Load(car, lon));
  EXPECT_EQ(ref_.RefCount, 0);
  // One representable value further north puts the start inside the window, so the limit is a
  // strict comparison.
  ASSERT_TRUE(Load(std::nextafter(car, 99.0L), lon));
  EXPECT_EQ(ref_.RefCount, 20);
}

TEST_F(ReferencePathTest, SizesGiveUpTo36000Positions) {
  struct Case {
    std::size_t bytes;
    Integer count;
  } cases[] = {{1280, 10}, {1280 + 100, 10}, {4608000, 36000}, {4608000 + 128 * 7, 36000}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    test::ScratchFolder dir;
    // Rounds up to whole records, then cuts to size: 1380 bytes are built as 11 records and
    // trimmed to ten plus a tail of 100 bytes, which must not count. The 36007 records of the
    // fourth case are capped at 36000.
    std::string bytes = PathBytes((c.bytes + 127) / 128, 35.5L, 136.25L);
    bytes.resize(c.bytes);
    test::WriteBytes(dir / ReferenceName(kCarLat, kCarLon), bytes);
    ReferencePath ref;
    // A stale index must return to 0 even when the file found is empty.
    ref.RefIndex = 7;
    std::string error;
    ASSERT_TRUE(LoadReferencePath(ref, dir.Path(), kCarLat, kCarLon, kEarthRadius, error));
    EXPECT_EQ(ref.RefCount, c.count);
    EXPECT_EQ(ref.RefIndex, 0);
    if (c.count > 0) {
      EXPECT_EQ(ref.Lat(static_cast<std::size_t>(c.count - 1)), 35.5L + (c.count - 1) * 0.00001L);
      EXPECT_EQ(ref.Lon(static_cast<std::size_t>(c.count - 1)), 136.25L);
    }
  }
}

TEST_F(ReferencePathTest, OnlyReferenceFileNamesCount) {
  const std::string good = ReferenceName(kCarLat, kCarLon);
  std::filesystem::create_directory(dir_ / good);                              // a folder
  // Each decoy has its own number of records, so a wrong RefCount tells which file was taken.
  test::WriteBytes(dir_ / ("pth_" + good.substr(4)), PathBytes(11, 1, 1));     // wrong case
  test::WriteBytes(dir_ / "PTH_355000000136250000.dtb", PathBytes(12, 1, 1));  // 26 characters
  test::WriteBytes(dir_ / (good.substr(0, 23) + ".csv"), "x");
  test::WriteBytes(dir_ / "SS201105141730.dtb", PathBytes(13, 1, 1));
  ASSERT_TRUE(Load());
  EXPECT_EQ(ref_.RefCount, 0);

  // Any name of 27 characters and more is read at the fixed places.
  test::WriteBytes(dir_ / (good.substr(0, 23) + "_copy.DTB"), PathBytes(14, 1, 1));
  ASSERT_TRUE(Load());
  EXPECT_EQ(ref_.RefCount, 14);
}

// A damaged reference file is not loaded: the map must never project garbage.
TEST_F(ReferencePathTest, FileWithAPositionOffTheEarthIsNotLoaded) {
  const Extended offEarth[][2] = {
      {1e4900L, kCarLon}, {kCarLat, std::numeric_limits<Extended>::quiet_NaN()}, {90.5L, kCarLon}};
  for (const auto& at : offEarth) {
    SCOPED_TRACE(static_cast<double>(at[0]));
    test::ScratchFolder dir;
    std::string bytes = PathBytes(20, kCarLat, kCarLon);
    PathRecord bad;
    bad.Lat = at[0];
    bad.Lon = at[1];
    // Record 13 counts from zero and starts at byte 1664. The thirteen good records before it must
    // not survive as a partial reference, hence RefCount 0 below.
    EncodePathRecord(bad, reinterpret_cast<unsigned char*>(bytes.data()) + 13 * 128);
    const std::string name = ReferenceName(kCarLat, kCarLon);
    test::WriteBytes(dir / name, bytes);
    ReferencePath ref;
    std::string error;
    EXPECT_FALSE(LoadReferencePath(ref, dir.Path(), kCarLat, kCarLon, kEarthRadius, error));
    EXPECT_EQ(ref.RefCount, 0);
    EXPECT_EQ(error,
              dir / name + ": record 13 holds no position on the earth: the file is damaged");
  }
}

TEST_F(ReferencePathTest, LoadedReferenceStaysUntilDropped) {
  test::WriteBytes(dir_ / ReferenceName(kCarLat, kCarLon), PathBytes(30, 1, 1));
  // A count above zero is all that marks a reference as loaded; the 30 records on disk would show
  // if the folder were read again. Setting it to 0 drops the reference.
  ref_.RefCount = 5;
  ref_.RefIndex = 3;
  ASSERT_TRUE(Load());
  EXPECT_EQ(ref_.RefCount, 5);
  EXPECT_EQ(ref_.RefIndex, 3);
  ref_.RefCount = 0;
  ASSERT_TRUE(Load());
  EXPECT_EQ(ref_.RefCount, 30);
  // A folder that has gone holds no reference and is no error.
  ReferencePath none;
  EXPECT_TRUE(LoadReferencePath(none, dir_ / "gone/", kCarLat, kCarLon, kEarthRadius, error_));
  EXPECT_EQ(none.RefCount, 0);
}

TEST_F(ReferencePathTest, SouthAndWestNamesCarryTheirSign) {
  Extended lat = 0, lon = 0;
  ASSERT_TRUE(ReferenceNameStart("PTH_-335000000-0702500000.dtb", lat, lon));
  EXPECT_EQ(lat, -33.5L);
  EXPECT_EQ(lon, -70.25L);
  ASSERT_TRUE(ReferenceNameStart("PTH_0512345670065000000.dtb", lat, lon));
  EXPECT_EQ(lat, 51234567 / 1e7L);
  EXPECT_EQ(lon, 6.5L);
  // Nine digits follow the second minus sign where the longitude needs ten. The name below has the
  // full 27 characters but the wrong prefix.
  EXPECT_FALSE(ReferenceNameStart("PTH_-335000000-070250000.dtb", lat, lon));
  EXPECT_FALSE(ReferenceNameStart("RECC201105141730.dtbxxxxxxx", lat, lon));
}

// A recce stored without a reference becomes the reference of the next start there.
TEST_F(ReferencePathTest, StoredRecceIsFoundFromItsStart) {
  struct Place {
    Extended lat, lon;
  } places[] = {{35.1234567L, 136.7654321L}, {-33.8688197L, 151.2092955L}, {51.5L, -0.1275L}};
  for (const Place& place : places) {
    SCOPED_TRACE(static_cast<double>(place.lat));
    test::ScratchFolder dir;
    RallyState s;
    PathBuffers p;
    s.PathKind = "RECC";
    for (int i = 0; i < 40; ++i) {
      p.PathLat[static_cast<std::size_t>(i)] = place.lat + i * 0.0001L;
      p.PathLon[static_cast<std::size_t>(i)] = place.lon;
      p.PathSpeed[static_cast<std::size_t>(i)] = 50;
      p.PathDate[static_cast<std::size_t>(i)] = EncodeDate(2011, 5, 14);
      p.PathTime[static_cast<std::size_t>(i)] = 36000 + i;
    }
    s.PathCount = 40;
    ReferencePath none;
    ManualClock clock(EncodeDate(2011, 5, 14) + 0.5);
    std::string error;
    ASSERT_TRUE(SaveStagePath(s, p, none, dir.Path(), clock, error)) << error;

    ReferencePath ref;
    // 0.001 degree of latitude is about 111 m, so the car stands off the stored start but well
    // within 300 m.
    ASSERT_TRUE(LoadReferencePath(ref, dir.Path(), place.lat + 0.001L, place.lon - 0.001L,
                                  kEarthRadius, error));
    ASSERT_EQ(ref.RefCount, 40);
    // Exact equality holds because positions come from the records, not from the truncated numbers
    // in the name.
    EXPECT_EQ(ref.Lat(39), place.lat + 39 * 0.0001L);
    EXPECT_EQ(ref.Lon(0), place.lon);
  }
}

}  // namespace
}  // namespace ordax
