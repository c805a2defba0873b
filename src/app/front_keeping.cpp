/*
 * Two pure tests on passed-in values; the second narrows the first, so a raise always implies
 * KeepsFront.
 */
#include "app/front_keeping.h"

namespace ordax {

bool KeepsFront(Integer ssPhase, Integer reccOn, bool minimised) {
  return (ssPhase == kSsRunning || reccOn == kReccRunning) && !minimised;
}

bool TimerChkActvRaises(const FrontCheck& c) {
  return KeepsFront(c.SsPhase, c.ReccOn, c.Minimised) && !c.ForegroundBusy && !c.Active;
}

}  // namespace ordax
