/*
 * Converts feed records to and from their fixed byte layout, and times of day between clock
 * fields, day fractions and whole seconds.
 */
#include "files/track_feed_block.h"

#include <cmath>
#include <cstring>

#include "files/x87.h"

namespace ordax {

void EncodeFeedRecord(const FeedRecord& r, unsigned char* out) {
  // EncodeX87 fills only 10 bytes of each 16-byte slot, so the rest must be cleared first.
  std::memset(out, 0, kFeedRecordSize);
  EncodeX87(r.Lat, out + kFeedLatOffset);
  EncodeX87(r.Lon, out + kFeedLonOffset);
  EncodeX87(r.Speed, out + kFeedSpeedOffset);
  PutDoubleLe(r.TimeOfDay, out + kFeedTimeOffset);
  PutInt32Le(r.Phase, out + kFeedPhaseOffset);
}

FeedRecord DecodeFeedRecord(const unsigned char* in) {
  FeedRecord r;
  r.Lat = DecodeX87(in + kFeedLatOffset);
  r.Lon = DecodeX87(in + kFeedLonOffset);
  r.Speed = DecodeX87(in + kFeedSpeedOffset);
  r.TimeOfDay = GetDoubleLe(in + kFeedTimeOffset);
  r.Phase = GetInt32Le(in + kFeedPhaseOffset);
  return r;
}

double FeedTimeOfDay(int hour, int minute, int second) {
  return (hour * 3600.0 + minute * 60.0 + second) / kSecondsPerDay;
}

int FeedSecondsOfDay(double timeOfDay) {
  // NaN fails both comparisons below and so gives 0 as well.
  const double seconds = timeOfDay * kSecondsPerDay;
  // A damaged value must not reach the integer conversion out of its range.
  if (!(seconds > -1e9 && seconds < 1e9)) return 0;
  // A product such as 43200.9999999 must give 43201, where a plain cast would cut it to 43200.
  return static_cast<int>(std::lround(seconds));
}

}  // namespace ordax
