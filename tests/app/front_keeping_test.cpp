// When the window is brought back in front: during a stage or recce, not while
// minimised, not in a liaison, and by the timer only when no window of ours is
// active and the deactivation handler is not at it already.
#include "app/front_keeping.h"

#include <gtest/gtest.h>

namespace ordax {
namespace {

TEST(FrontKeepingTest, TheStageOrRecceBeingDrivenAndNotMinimised) {
  struct Case {
    Integer ssPhase, reccOn;
    bool minimised, keeps;
  };
  const Case cases[] = {
      {0, 0, false, false},                       // liaison
      {1, 0, false, false},                       // SS armed, not started
      {2, 0, false, true},                        // SS running
      {3, 0, false, false}, {0, 1, false, true},  // recce
      {0, 2, false, false}, {1, 1, false, true},
      {2, 1, false, true},  {2, 0, true, false},  // minimised on purpose
      {0, 1, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepsFront(c.ssPhase, c.reccOn, c.minimised), c.keeps)
        << "SsPhase " << c.ssPhase << " ReccOn " << c.reccOn << " minimised " << c.minimised;
  }
}

TEST(FrontKeepingTest, TheTimerRaisesOnlyWhenAnotherProgramIsInFrontAndNoneIsBusy) {
  struct Case {
    FrontCheck check;
    bool raises;
  };
  const Case cases[] = {
      {{2, 0, false, false, false}, true}, {{0, 1, false, false, false}, true},
      {{2, 0, false, false, true}, false},  // a window of ours is active
      {{2, 0, false, true, false}, false},  // the deactivation handler is at it
      {{2, 0, true, false, false}, false}, {{0, 0, false, false, false}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimerChkActvRaises(c.check), c.raises)
        << "SsPhase " << c.check.SsPhase << " ReccOn " << c.check.ReccOn << " minimised "
        << c.check.Minimised << " busy " << c.check.ForegroundBusy << " active " << c.check.Active;
  }
}

}  // namespace
}  // namespace ordax
