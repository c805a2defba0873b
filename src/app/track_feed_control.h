#pragma once

#include <utility>

#include "app/feed_control.h"
#include "app/track_feed.h"

namespace ordax {

// The shared-memory track feed as the shell starts and stops it. A process that
// holds the single-instance lock knows that a block of the name is a leftover
// of a copy that died, and creates it anew.
class TrackFeedControl final : public FeedControl {
 public:
  TrackFeedControl(TrackFeed::Options options, bool holdsInstanceLock)
      : feed_(std::move(options)), holdsInstanceLock_(holdsInstanceLock) {}

  void Start(RallyState& state) override { feed_.Start(state, holdsInstanceLock_); }
  void Stop() override { feed_.Stop(); }
  std::string Notice() const override { return feed_.Notice(); }

 private:
  TrackFeed feed_;
  bool holdsInstanceLock_;
};

}  // namespace ordax
