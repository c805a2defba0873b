#pragma once

// A refresh tick on its own: the state, a PC clock the test sets, a recorder
// and a map step that note what the tick asked of them, and the view it writes.

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/display_refresh.h"
#include "display/pages.h"

namespace ordax::test {

struct NotedRecorder final : Recorder {
  void LogEvent(std::string_view tag, std::string_view text, std::string_view note,
                std::string_view label, Extended lat, Extended lon) override {
    Events.push_back(std::string(tag) + "|" + std::string(text) + "|" + std::string(note) + "|" +
                     std::string(label));
    LastLat = lat;
    LastLon = lon;
  }
  void AddMark(const FixGuard&, Extended, Extended) override {}
  void SampleSsPoint(const FixGuard& g, Timestamp now) override {
    ++g.State().PathCount;
    SampledAt.push_back(now);
  }
  void SampleReccPoint(const FixGuard&, Timestamp) override {}
  void AppendSsFinishPoint(const FixGuard&, Timestamp) override {}
  void SampleDayTrack(const FixGuard&, Timestamp) override {}

  std::vector<std::string> Events;
  std::vector<Timestamp> SampledAt;
  Extended LastLat = 0;
  Extended LastLon = 0;
};

struct NotedMessages final : MessageSink {
  void ShowError(std::string_view text) override { Shown.emplace_back(text); }
  std::vector<std::string> Shown;
};

// Notes each draw, whether its copy was taken under the tick's lock before
// it, and whether FixLock was free when the draw came.
struct NotedMap final : StageMapStep {
  explicit NotedMap(RallyState& s) : state(s) {}
  void Take(const FixGuard& lock, MapBox box) override {
    TakenUnderTheLock = TakenUnderTheLock && &lock.State() == &state;
    taken.push_back(box);
  }
  void Draw(MapBox box) override {
    const bool free = state.FixLock.try_lock();
    if (free) state.FixLock.unlock();
    Draws.push_back(box);
    LockFreeEveryTime = LockFreeEveryTime && free;
    // One copy for each drawing, of its box, taken just before it.
    TakenForEachDraw = TakenForEachDraw && taken.size() == 1 && taken[0] == box;
    taken.clear();
    if (Throw) throw std::runtime_error("no bitmap");
  }
  RallyState& state;
  std::vector<MapBox> Draws;
  std::vector<MapBox> taken;
  bool LockFreeEveryTime = true;
  bool TakenUnderTheLock = true;
  bool TakenForEachDraw = true;
  bool Throw = false;
};

struct NotedTimer final : CycleTimer {
  void StopCycle() override {
    EXPECT_TRUE(Running) << "stopped twice";
    Running = false;
  }
  void StartCycle() override {
    EXPECT_FALSE(Running) << "started twice";
    Running = true;
    ++Starts;
  }
  bool Running = true;
  int Starts = 0;
};

class TickRig : public ::testing::Test {
 protected:
  TickRig()
      : clock_(EncodeDateTime({2024, 5, 18, 10, 0, 0, 0})),
        tick_(view_, s_, clock_, rec_, buttons_, messages_, [this] { ++pathSaves_; }) {
    s_.GpsConnected = true;
  }

  // The fix of a $GPRMC at hh:mm:ss.frac local time.
  void Fix(int h, int m, int sec, Extended frac = 0) {
    s_.GpsHour = static_cast<Word>(h);
    s_.GpsMin = static_cast<Word>(m);
    s_.GpsSec = static_cast<Word>(sec);
    s_.GpsSecFrac = frac;
    s_.GpsTime = h * 3600.0L + m * 60.0L + sec + frac;
    s_.FixValid = true;
    s_.NewFix = true;
  }
  void Tick(int page = kPageStg) { tick_.TimerCycleTimer(page); }
  // A new fix at the same time and a tick of `page`.
  void Refresh(int page = kPageStg) {
    s_.NewFix = true;
    Tick(page);
  }

  const ControlView& View(std::string_view name) {
    const ControlView* v = view_.Get(name);
    EXPECT_NE(v, nullptr) << name;
    static const ControlView none;
    return v != nullptr ? *v : none;
  }
  std::string Caption(std::string_view name) { return View(name).Caption; }
  Rgb Color(std::string_view name) { return View(name).Color; }
  bool Visible(std::string_view name) { return View(name).Visible; }
  std::vector<std::string> Changed() {
    std::vector<std::string> names;
    for (ViewSet::Id id : view_.TakeChanged()) names.push_back(view_.Name(id));
    return names;
  }

  RallyState s_;
  ManualClock clock_;
  NotedRecorder rec_;
  DirectionButtons buttons_;
  NotedMessages messages_;
  ViewSet view_;
  int pathSaves_ = 0;
  DisplayRefresh tick_;
};

}  // namespace ordax::test
