#pragma once

#include <string_view>

#include "engine/rally_state.h"

namespace ordax {

// What the sentence processor records as it goes: the event log, the marks ring,
// the stage and recce path and the day track. The recording types live a layer
// above the engine; this is the seam between them. Every call is made with
// FixLock held, and the calls that touch what the lock guards take its proof.
class Recorder {
 public:
  virtual ~Recorder() = default;
  virtual void LogEvent(std::string_view tag, std::string_view text, std::string_view note,
                        std::string_view label, Extended lat, Extended lon) = 0;
  virtual void AddMark(const FixGuard& g, Extended lat, Extended lon) = 0;
  // `now` is the PC time of the sentence; the path and the day track take its date.
  virtual void SampleSsPoint(const FixGuard& g, Timestamp now) = 0;
  virtual void SampleReccPoint(const FixGuard& g, Timestamp now) = 0;
  virtual void AppendSsFinishPoint(const FixGuard& g, Timestamp now) = 0;
  // For the first $GPRMC of each GPS second.
  virtual void SampleDayTrack(const FixGuard& g, Timestamp now) = 0;
};

// Records nothing; for callers that want the figures only.
class NullRecorder final : public Recorder {
 public:
  void LogEvent(std::string_view, std::string_view, std::string_view, std::string_view, Extended,
                Extended) override {}
  void AddMark(const FixGuard&, Extended, Extended) override {}
  void SampleSsPoint(const FixGuard&, Timestamp) override {}
  void SampleReccPoint(const FixGuard&, Timestamp) override {}
  void AppendSsFinishPoint(const FixGuard&, Timestamp) override {}
  void SampleDayTrack(const FixGuard&, Timestamp) override {}
};

}  // namespace ordax
