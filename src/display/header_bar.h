#pragma once

#include "display/view_set.h"
#include "engine/rally_state.h"
#include "platform/timestamp.h"

namespace ordax {

// The labels of the header bar: receiver clock, fix status, position, speed,
// altitude, heading and mode, and PanelClock1, which shows the PC clock while no
// receiver is connected. While the connected receiver is lost, the fix status
// says so until the first fix after it is back.
class HeaderBar {
 public:
  // What a tick tested and cleared in the state.
  struct Flags {
    bool Connected = false;
    bool NewFix = false;
    bool AltNew = false;
    bool Lost = false;  // GpsLinkLost
  };

  // LabelGpsOkNg while the receiver is lost.
  static const char* const kLostText;

  explicit HeaderBar(ViewSet& view);

  // With a receiver connected, tests and clears NewFix and GpsAltNew.
  static Flags TakeFlags(const FixGuard& g);
  // The pages are refreshed on every new fix, and in every tick without a
  // receiver, so that they show the stored state.
  static bool PageRefreshDue(const Flags& f) { return !f.Connected || f.NewFix; }

  // Writes what the flags call for from `s`, the state as the tick left it;
  // `pcNow` is the PC clock.
  void Write(const Flags& f, const RallyData& s, Timestamp pcNow);

 private:
  ViewSet& view_;
  ViewSet::Id clock1_, gpsClock_, okNg_, ido_, keido_, spd_, elv_, dir_, adn_;
};

}  // namespace ordax
