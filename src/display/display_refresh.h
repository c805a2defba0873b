#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/big_panels.h"
#include "display/flash_table.h"
#include "display/header_bar.h"
#include "display/map_step.h"
#include "display/map_trip_panels.h"
#include "display/recc_panels.h"
#include "display/ss_panels.h"
#include "display/tc_panels.h"
#include "display/tick_step.h"
#include "display/view_set.h"
#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "platform/clock.h"
#include "platform/prompts.h"

namespace ordax {

// TimerCycle, the window's 50 ms timer that runs the refresh tick. A tick stops
// it first and starts it again last, also after a failure, so that ticks never
// overlap and the 50 ms count again from the end of each tick.
class CycleTimer {
 public:
  static constexpr int kIntervalMs = 50;

  virtual ~CycleTimer() = default;
  virtual void StopCycle() = 0;
  virtual void StartCycle() = 0;
};

// The refresh tick, TimerCycleTimer: the header, the automatic stage start, the
// page refresh of the selected page with its stage map, the flash countdowns
// and the deferred path save, in that order. It holds FixLock once, to apply
// its own writes to the state and copy what it shows, the stage map's part
// too; it formats and writes the view and draws the map after releasing it. A
// tick with nothing new to show (no fix, no altitude, no start, no flash that
// ends; without a receiver, no new second of the PC clock and nothing changed
// by the co-driver) copies nothing and writes nothing. A failure in one step is
// shown and the others still run, so the refresh never stops.
class DisplayRefresh {
 public:
  // `pathSave` stores a finished path when one waits (the session's
  // HandlePathSaveRequest); `errors` shows a failure inside a tick.
  DisplayRefresh(ViewSet& view, RallyState& state, Clock& pcClock, Recorder& recorder,
                 DirectionButtons& buttons, MessageSink& errors, std::function<void()> pathSave);
  DisplayRefresh(const DisplayRefresh&) = delete;
  DisplayRefresh& operator=(const DisplayRefresh&) = delete;

  // The stage map's part of the page refresh; none draws nothing.
  void SetStageMap(StageMapStep* map) { map_ = map; }
  // Something the pages show may have changed outside the receive thread (a
  // command, a new data folder): the next tick without a receiver shows it.
  void Invalidate() { invalid_ = true; }
  // TimerCycle, stopped and restarted around each tick; none for a caller that
  // schedules the ticks itself.
  void SetCycleTimer(CycleTimer* timer) { timer_ = timer; }
  // A page of its own after the Stg and Recc pages' refresh; none: no such page.
  void SetTickStep(TickStep* step) { step_ = step; }

  // One tick with the page at `pageIndex` selected (PageIndex).
  void TimerCycleTimer(int pageIndex);

  // Every control the tick writes, in the order they were added to the view,
  // but for the Big page's, which repeat what the Stg page's show.
  std::span<const ViewSet::Id> Controls() const { return controls_; }

 private:
  template <class Step>
  void Guarded(Step&& step);
  void Report(const std::string& text);

  ViewSet& view_;
  RallyState& state_;
  Clock& clock_;
  Recorder& recorder_;
  DirectionButtons& buttons_;
  MessageSink& errors_;
  std::function<void()> pathSave_;
  StageMapStep* map_ = nullptr;
  CycleTimer* timer_ = nullptr;
  TickStep* step_ = nullptr;

  std::size_t firstControl_;
  HeaderBar header_;
  SsPanels ss_;
  TcPanels tc_;
  MapTripPanels stgMap_;
  ReccPanels recc_;
  FlashTable flash_;
  BigPanels big_;
  std::vector<ViewSet::Id> controls_;

  bool failed_ = false;  // a step of this tick failed
  std::string lastFailure_;

  // What the state held at the last copy, reused so that a copy allocates nothing.
  RallyData shown_;
  // Without a receiver: what the pages were last refreshed for.
  bool invalid_ = true;
  int lastPage_ = -1;
  long long lastSecond_ = -1;  // the PC clock's whole second
};

}  // namespace ordax
