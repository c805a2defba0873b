#include "display/display_refresh.h"

#include <cmath>
#include <exception>
#include <limits>

#include "display/pages.h"
#include "display/ss_panels.h"

namespace ordax {

namespace {

// The whole second of the PC clock's `now`, for telling a new one; a clock that
// reads no time at all has one second for ever.
long long WholeSecond(Timestamp now) {
  const double second = std::floor(now * kSecondsPerDay);
  if (!(second > -1e18 && second < 1e18)) return std::numeric_limits<long long>::min();
  return static_cast<long long>(second);
}

}  // namespace

DisplayRefresh::DisplayRefresh(ViewSet& view, RallyState& state, Clock& pcClock, Recorder& recorder,
                               DirectionButtons& buttons, MessageSink& errors,
                               std::function<void()> pathSave)
    : view_(view),
      state_(state),
      clock_(pcClock),
      recorder_(recorder),
      buttons_(buttons),
      errors_(errors),
      pathSave_(std::move(pathSave)),
      firstControl_(view.Size()),
      header_(view),
      ss_(view),
      tc_(view),
      stgMap_(view, MapTripPanels::kStgNames),
      recc_(view),
      flash_(view),
      big_(view) {
  for (std::size_t id = firstControl_; id < big_.FirstControl(); ++id) {
    controls_.push_back(static_cast<ViewSet::Id>(id));
  }
}

void DisplayRefresh::Report(const std::string& text) {
  failed_ = true;
  // A fault that repeats every 50 ms is shown once, not twenty times a second.
  if (text == lastFailure_) return;
  lastFailure_ = text;
  errors_.ShowError("表示の更新に失敗しました: " + text);
}

template <class Step>
void DisplayRefresh::Guarded(Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("unknown error");
  }
}

void DisplayRefresh::TimerCycleTimer(int pageIndex) {
  if (timer_ != nullptr) Guarded([&] { timer_->StopCycle(); });
  failed_ = false;

  const bool stg = pageIndex == kPageStg;
  const bool recc = pageIndex == kPageRecc;
  // The Big page shows what the Stg page's panels are given, without the map.
  const bool big = pageIndex == kPageBig;
  const bool stgPanels = stg || big;
  const MapBox box = stg ? MapBox::Ss : MapBox::Recc;
  // Under the lock: the header flags, the automatic start, the page's own
  // writes to the state, the flash counters, and a copy of what is shown, the
  // map's included, when anything is to be shown.
  HeaderBar::Flags flags;
  bool due = false;
  bool started = false;
  bool copied = false;
  bool newSecond = false;
  FlashTable::Rows flashEnds = 0;
  Timestamp now = 0;
  Guarded([&] {
    const FixGuard guard(state_);
    flags = HeaderBar::TakeFlags(guard);
    // The PC clock, a time-zone conversion, only where it is shown or where an
    // armed stage may start.
    if (!flags.Connected || state_.SsPhase == kSsArmed) now = clock_.Now();
    due = HeaderBar::PageRefreshDue(flags);
    if (!flags.Connected) {
      // Without a receiver only the co-driver and the PC clock change what the
      // pages show; the clock shows whole seconds.
      const long long second = WholeSecond(now);
      newSecond = second != lastSecond_;
      due = newSecond || invalid_ || pageIndex != lastPage_;
      lastSecond_ = second;
    }
    started = StartArmedStage(guard, recorder_, buttons_, now);
    // A part above the display (the regularity zone) says whether its page
    // shows something from this tick's copy.
    const bool stepShows = step_ != nullptr && step_->ApplyLocked(guard, now, due, pageIndex);
    if (due && stgPanels) {
      SsPanels::Apply(guard);
      TcPanels::Apply(guard);
    }
    flashEnds = flash_.CountDown(guard);
    const bool map = due && (stg || recc) && map_ != nullptr;
    if (flags.NewFix || flags.AltNew || (started && stgPanels) || (due && (stgPanels || recc)) ||
        stepShows) {
      shown_ = state_;
      copied = true;
      if (map) map_->Take(guard, box);
    }
  });
  if (!flags.Connected) {
    invalid_ = false;
    lastPage_ = pageIndex;
  } else {
    // Back without a receiver later: refresh at once.
    lastPage_ = -1;
  }

  const RallyData& s = shown_;
  Guarded([&] {
    if (copied || newSecond || flags.Lost) header_.Write(flags, s, now, pageIndex == kPageGps);
    if (started && stgPanels) ss_.WriteStarted(s);
    if (started && big) big_.Write(s);
  });
  if (copied && due && stg) {
    Guarded([&] {
      ss_.Write(s);
      tc_.Write(s);
      stgMap_.Write(s);
    });
    if (map_ != nullptr) Guarded([&] { map_->Draw(MapBox::Ss); });
  } else if (copied && due && big) {
    Guarded([&] {
      ss_.Write(s);
      tc_.Write(s);
      big_.Write(s);
    });
  } else if (copied && due && recc) {
    Guarded([&] { recc_.WriteBeforeMap(s); });
    if (map_ != nullptr) Guarded([&] { map_->Draw(MapBox::Recc); });
    Guarded([&] { recc_.WriteTrips(s); });
  }
  if (step_ != nullptr) Guarded([&] { step_->Write(s, due, pageIndex); });
  if (flashEnds != 0) {
    Guarded([&] {
      flash_.Write(flashEnds);
      big_.FollowMark();
    });
  }

  if (pathSave_) Guarded(pathSave_);
  if (!failed_) lastFailure_.clear();
  if (timer_ != nullptr) Guarded([&] { timer_->StartCycle(); });
}

}  // namespace ordax
