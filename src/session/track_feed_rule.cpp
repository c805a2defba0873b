#include "session/track_feed_rule.h"

namespace ordax {

FeedFields ReadFeedFields(const FixGuard& g) {
  const RallyState& s = g.State();
  FeedFields f;
  f.GpsConnected = s.GpsConnected;
  f.GpsHour = s.GpsHour;
  f.GpsMin = s.GpsMin;
  f.GpsSec = s.GpsSec;
  f.GpsLat = s.GpsLat;
  f.GpsLon = s.GpsLon;
  f.GpsSpeed = s.GpsSpeed;
  f.SsPhase = s.SsPhase;
  f.ReccOn = s.ReccOn;
  return f;
}

FeedPass TrackFeedRule::Pass(const FeedFields& f, FeedRecord& record) {
  if (!f.GpsConnected) return FeedPass::Pause;
  // A 16-bit key, as the slot key always was: arithmetic on a garbage minute
  // wraps instead of overflowing.
  const auto key = static_cast<Word>(f.GpsMin * 100 + f.GpsSec / 3);
  if (key == feedSlotKey_) return FeedPass::Pause;
  feedSlotKey_ = key;
  const bool liaison = f.SsPhase != kSsRunning;
  if (f.GpsSec != 0 && liaison && f.GpsSpeed == 0) return FeedPass::Again;
  record.Lat = f.GpsLat;
  record.Lon = f.GpsLon;
  record.Speed = f.GpsSpeed;
  // A recce run counts as a running stage.
  record.Phase = f.ReccOn >= kReccRunning ? kSsRunning : f.SsPhase;
  record.TimeOfDay = FeedTimeOfDay(f.GpsHour, f.GpsMin, f.GpsSec);
  return FeedPass::Write;
}

}  // namespace ordax
