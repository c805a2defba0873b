#pragma once

#include "engine/rally_state.h"
#include "files/track_feed_block.h"

namespace ordax {

// What one pass of the track feed reads from the rally state.
struct FeedFields {
  bool GpsConnected = false;
  Word GpsHour = 0;
  Word GpsMin = 0;
  Word GpsSec = 0;
  Extended GpsLat = 0;
  Extended GpsLon = 0;
  Extended GpsSpeed = 0;
  Integer SsPhase = kSsLiaison;
  Integer ReccOn = kReccOff;
};

// Copies them; FixLock is held for just this copy.
FeedFields ReadFeedFields(const FixGuard& g);

// What a pass leads to.
enum class FeedPass {
  Pause,  // nothing to write: pause, then pass again
  Again,  // standing still in a slot: pass again at once, which then pauses
  Write,  // write the record, then pause
};

// When the feed writes: once per three-second slot of GPS time, the slot's
// first pass writes. In a liaison with the car standing still only a pass on
// second 0 of a minute writes, so at most one record a minute. Nothing without
// a connected receiver.
class TrackFeedRule {
 public:
  // The key of seconds 0 to 2 of minute 10 of any hour: a feed that starts
  // there writes its first record in the slot after.
  static constexpr Word kInitialSlotKey = 1000;

  // One pass over `f`. Write fills `record`.
  FeedPass Pass(const FeedFields& f, FeedRecord& record);

  // GpsMin * 100 + GpsSec div 3 of the last pass that found a new slot.
  Word FeedSlotKey() const { return feedSlotKey_; }

 private:
  Word feedSlotKey_ = kInitialSlotKey;
};

}  // namespace ordax
