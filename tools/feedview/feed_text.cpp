/*
 * Turns feed records into text for the window's table and for the dump. RecordText checks time,
 * position and speed before it formats them, and FeedDumpText builds its lines from RecordText, so
 * both views show the same digits and the same corrupt marks.
 */
#include "feedview/feed_text.h"

#include "engine/text.h"
#include "files/path_record_check.h"

namespace ordax {

FeedRecordText RecordText(const FeedRecord& r) {
  FeedRecordText t;
  const int s = FeedSecondsOfDay(r.TimeOfDay);
  if (s >= 0 && s < 86400) {
    // 3725 seconds gives 01:02:05; the test above keeps the hour within 00 to 23.
    AppendFormat(t.Time, "%.2d:%.2d:%.2d", s / 3600, s / 60 % 60, s % 60);
  } else {
    t.Time = "--:--:--";
  }
  // Latitude and longitude are judged apart, so one bad coordinate leaves the other readable.
  t.Lat = PlausibleLatitude(r.Lat) ? FixedString(r.Lat, 7) : kCorruptText;
  t.Lon = PlausibleLongitude(r.Lon) ? FixedString(r.Lon, 7) : kCorruptText;
  t.Speed = PlausibleSpeed(r.Speed) ? FixedString(r.Speed, 1) : kCorruptText;
  t.Phase = std::to_string(r.Phase);
  return t;
}

bool HoldsCorruptValue(const FeedRecord& r) {
  return !PlausiblePosition(r.Lat, r.Lon) || !PlausibleSpeed(r.Speed);
}

std::string PhaseName(int32_t phase) {
  switch (phase) {
    case 0:
      return "liaison";
    case 1:
      return "SS armed";
    case 2:
      return "SS / recce";
    default:
      return std::to_string(phase);
  }
}

std::string FeedDumpText(const std::string& name, const FeedHeader& header, int32_t firstSlot,
                         const std::deque<FeedRecord>& records) {
  std::string out;
  AppendFormat(out, "block %s\n", name);
  AppendFormat(out, "LastHour %d\nLastMinute %d\nWriteIndex %d\nCapacity %d\n", header.LastHour,
               header.LastMinute, header.WriteIndex, header.Capacity);
  AppendFormat(out, "records %d\n", static_cast<long long>(records.size()));
  out += "slot,time,latitude,longitude,speed,phase\n";
  int32_t slot = firstSlot;
  for (const FeedRecord& r : records) {
    const FeedRecordText t = RecordText(r);
    AppendFormat(out, "%d,%s,%s,%s,%s,%s\n", slot, t.Time, t.Lat, t.Lon, t.Speed, t.Phase);
    // Slots are counted on from firstSlot, so the number must wrap where the ring does.
    slot = (slot + 1) % kFeedCapacity;
  }
  return out;
}

}  // namespace ordax
