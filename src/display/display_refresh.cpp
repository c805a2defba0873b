#include "display/display_refresh.h"

#include <exception>
#include <optional>

#include "display/pages.h"
#include "display/ss_panels.h"

namespace ordax {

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
      flash_(view) {
  for (std::size_t id = firstControl_; id < view.Size(); ++id) {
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

  // Under the lock: the header flags, the automatic start, the page's own
  // writes to the state, the flash counters, and a copy of what is shown.
  HeaderBar::Flags flags;
  bool due = false;
  bool started = false;
  FlashTable::Rows flashEnds = 0;
  std::optional<RallyData> shown;
  Guarded([&] {
    const Timestamp now = clock_.Now();
    const FixGuard guard(state_);
    flags = HeaderBar::TakeFlags(guard);
    due = HeaderBar::PageRefreshDue(flags);
    started = StartArmedStage(guard, recorder_, buttons_, now);
    if (step_ != nullptr) step_->ApplyLocked(guard, now, due, pageIndex);
    if (due && pageIndex == kPageStg) {
      SsPanels::Apply(guard);
      TcPanels::Apply(guard);
    }
    flashEnds = flash_.CountDown(guard);
    shown = state_.Snapshot();
  });

  if (shown) {
    const RallyData& s = *shown;
    Guarded([&] {
      header_.Write(flags, s, clock_.Now(), pageIndex == kPageGps);
      if (started && pageIndex == kPageStg) ss_.WriteStarted(s);
    });
    if (due && pageIndex == kPageStg) {
      Guarded([&] {
        ss_.Write(s);
        tc_.Write(s);
        stgMap_.Write(s);
      });
      if (map_ != nullptr) Guarded([&] { map_->DrawStageMap(MapBox::Ss); });
    } else if (due && pageIndex == kPageRecc) {
      Guarded([&] { recc_.WriteBeforeMap(s); });
      if (map_ != nullptr) Guarded([&] { map_->DrawStageMap(MapBox::Recc); });
      Guarded([&] { recc_.WriteTrips(s); });
    }
    if (step_ != nullptr) Guarded([&] { step_->Write(s, due, pageIndex); });
    Guarded([&] { flash_.Write(flashEnds); });
  }

  if (pathSave_) Guarded(pathSave_);
  if (!failed_) lastFailure_.clear();
  if (timer_ != nullptr) Guarded([&] { timer_->StartCycle(); });
}

}  // namespace ordax
