#pragma once

#include <string_view>

#include "engine/rally_state.h"

namespace ordax {

// What the sentence processor records as it goes: the event log, the marks ring,
// the stage and recce path and the day track. The recording types live a layer
// above the engine; this is the seam between them. Every call is made with
// FixLock held.
class Recorder {
 public:
  virtual ~Recorder() = default;
  virtual void LogEvent(std::string_view tag, std::string_view text, std::string_view note,
                        std::string_view label, Extended lat, Extended lon) = 0;
  virtual void AddMark(Extended lat, Extended lon) = 0;
  // `now` is the PC time of the sentence; the path and the day track take its date.
  virtual void SampleSsPoint(RallyState& s, Timestamp now) = 0;
  virtual void SampleReccPoint(RallyState& s, Timestamp now) = 0;
  virtual void AppendSsFinishPoint(RallyState& s, Timestamp now) = 0;
  virtual void SampleDayTrack(const RallyState& s, Timestamp now) = 0;
};

// Records nothing; for callers that want the figures only.
class NullRecorder final : public Recorder {
 public:
  void LogEvent(std::string_view, std::string_view, std::string_view, std::string_view, Extended,
                Extended) override {}
  void AddMark(Extended, Extended) override {}
  void SampleSsPoint(RallyState&, Timestamp) override {}
  void SampleReccPoint(RallyState&, Timestamp) override {}
  void AppendSsFinishPoint(RallyState&, Timestamp) override {}
  void SampleDayTrack(const RallyState&, Timestamp) override {}
};

}  // namespace ordax
