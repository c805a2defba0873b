/*
 * Forwards the recorder calls of the sentence processor to the log, mark ring, path buffers and
 * day track. Calls that touch the rally state or the marks take a FixGuard, and the sampling calls
 * reach the state through it; the log call needs none because the log has its own lock.
 */
#pragma once

#include "engine/recorder.h"
#include "record/day_track.h"
#include "record/event_log.h"
#include "record/mark_ring.h"
#include "record/path_buffers.h"

namespace ordax {

// The recording structures the sentence processor writes into, owned by the
// application beside the rally state.
class Recording final : public Recorder {
 public:
  Recording(EventLog& log, MarkRing& marks, PathBuffers& path, DayTrack& day)
      : log_(log), marks_(marks), path_(path), day_(day) {}

  void LogEvent(std::string_view tag, std::string_view text, std::string_view note,
                std::string_view label, Extended lat, Extended lon) override {
    log_.LogEvent(tag, text, note, label, lat, lon);
  }
  void AddMark(const FixGuard&, Extended lat, Extended lon) override { marks_.AddMark(lat, lon); }
  void SampleSsPoint(const FixGuard& g, Timestamp now) override {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function. The same holds for the three calls below.
    ordax::SampleSsPoint(g.State(), path_, now);
  }
  void SampleReccPoint(const FixGuard& g, Timestamp now) override {
    ordax::SampleReccPoint(g.State(), path_, now);
  }
  void AppendSsFinishPoint(const FixGuard& g, Timestamp now) override {
    ordax::AppendSsFinishPoint(g.State(), path_, now);
  }
  void SampleDayTrack(const FixGuard& g, Timestamp now) override {
    ordax::SampleDayTrack(g.State(), day_, now);
  }

 private:
  // References only: the four structures must outlive this object.
  EventLog& log_;
  MarkRing& marks_;
  PathBuffers& path_;
  DayTrack& day_;
};

}  // namespace ordax
