/*
 * Converts a path record to and from its 128 bytes in a path file. Each field is written at a
 * fixed offset, so the layout does not depend on how the platform arranges the struct or stores an
 * Extended. Both directions share the offsets below; changing one would make existing path files
 * read wrongly.
 */
#include "files/path_record_codec.h"

#include <cstring>

#include "files/x87.h"

namespace ordax {

namespace {

// Offsets of the fields in the 128-byte record.
constexpr std::size_t kTime = 0;
constexpr std::size_t kElapsedDays = 8;
constexpr std::size_t kElapsedSeconds = 16;
constexpr std::size_t kLat = 32;
constexpr std::size_t kLon = 48;
constexpr std::size_t kAlt = 64;
constexpr std::size_t kSpeed = 80;
constexpr std::size_t kCourse = 96;
constexpr std::size_t kTrip = 112;
// The trip's ten x87 bytes end at 121, so the count fits into the last four bytes of that slot.
constexpr std::size_t kSats = 124;

}  // namespace

void EncodePathRecord(const PathRecord& r, unsigned char* out) {
  // Must come first, as the writes below leave gaps such as bytes 26 to 31.
  std::memset(out, 0, PathRecord::kFileSize);
  PutDoubleLe(r.Time, out + kTime);
  PutDoubleLe(r.ElapsedDays, out + kElapsedDays);
  EncodeX87(r.ElapsedSeconds, out + kElapsedSeconds);
  EncodeX87(r.Lat, out + kLat);
  EncodeX87(r.Lon, out + kLon);
  EncodeX87(r.Alt, out + kAlt);
  EncodeX87(r.Speed, out + kSpeed);
  EncodeX87(r.Course, out + kCourse);
  EncodeX87(r.Trip, out + kTrip);
  PutInt32Le(r.Sats, out + kSats);
}

PathRecord DecodePathRecord(const unsigned char* in) {
  PathRecord r;
  r.Time = GetDoubleLe(in + kTime);
  r.ElapsedDays = GetDoubleLe(in + kElapsedDays);
  r.ElapsedSeconds = DecodeX87(in + kElapsedSeconds);
  r.Lat = DecodeX87(in + kLat);
  r.Lon = DecodeX87(in + kLon);
  r.Alt = DecodeX87(in + kAlt);
  r.Speed = DecodeX87(in + kSpeed);
  r.Course = DecodeX87(in + kCourse);
  r.Trip = DecodeX87(in + kTrip);
  r.Sats = GetInt32Le(in + kSats);
  return r;
}

}  // namespace ordax
