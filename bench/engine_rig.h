#pragma once

#include <string_view>

#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "engine/sentence_processor.h"
#include "platform/clock.h"
#include "record/recording.h"

namespace ordax {

// The engine with its recording structures, as the application owns them, at
// UTC+9 with a stage and a recce running, so that every per-fix step runs:
// distance, stage path, recce path and day track.
struct EngineRig {
  explicit EngineRig(bool record = true)
      : log("https://maps.example"),
        recording(log, marks, path, track),
        clock(0, -540),
        engine(state, clock, record ? static_cast<Recorder&>(recording) : nothing,
               "https://maps.example") {
    state.TimeZoneBias = -540;
    state.GpsConnected = true;
    state.SsPhase = 2;
    state.SsStartTime = 9 * 3600;
    state.SsStartHour = 9;
    state.ReccOn = 1;
  }
  // One line as the receive thread hands it over, at PC time `now`.
  void Feed(std::string_view line, Timestamp now) {
    clock.Set(now);
    engine.ProcessSentence(line);
  }

  RallyState state;
  EventLog log;
  MarkRing marks;
  PathBuffers path;
  DayTrack track;
  Recording recording;
  NullRecorder nothing;
  ManualClock clock;
  SentenceProcessor engine;
};

}  // namespace ordax
