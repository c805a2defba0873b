#pragma once

#include <string>

#include "engine/rally_state.h"

namespace ordax {

// The track feed as the shell starts and stops it: start-up starts it on the
// rally state once the files are loaded, and the accepted close stops it, and
// waits for it, after the day's files are written.
class FeedControl {
 public:
  virtual ~FeedControl() = default;
  virtual void Start(RallyState& state) = 0;
  // Returns once the feed has ended.
  virtual void Stop() = 0;
  // What the window must say of the feed once it has started; mostly nothing.
  virtual std::string Notice() const { return {}; }
};

// A program without a track feed: nothing is published, the companion finds no
// block, and start and stop have nothing to do.
class NoFeed final : public FeedControl {
 public:
  void Start(RallyState&) override {}
  void Stop() override {}
};

}  // namespace ordax
