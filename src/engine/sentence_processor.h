#pragma once

#include <string>
#include <string_view>

#include "engine/nmea_epoch.h"
#include "engine/nmea_line.h"
#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "engine/text.h"
#include "engine/time_zone_bias.h"
#include "platform/clock.h"

namespace ordax {

// Turns NMEA lines into the rally state: $GPRMC drives clock, fix, distance,
// meters and the pending events; $GPGGA gives altitude and satellites. The
// same sentences of the other GNSS talkers ($GNRMC, ...) count as these do,
// each epoch once. Runs on the serial receive thread and takes FixLock for
// each sentence.
class SentenceProcessor {
 public:
  SentenceProcessor(RallyState& state, Clock& clock, Recorder& recorder, std::string mapBaseUrl);

  // Never fails: malformed input only leaves fields unchanged or zero. A line
  // whose checksum is present and wrong, or that holds a byte outside printable
  // ASCII, is dropped whole.
  void ProcessSentence(std::string_view line);

 private:
  void ProcessFixSentence(FixSentence kind, std::string_view line);
  // `f` is the line cut at its commas.
  void ProcessRmc(std::string_view line, const FieldSplit& f);
  void ProcessGga(std::string_view line, const FieldSplit& f);
  // What CurPosUrl() builds the current position's link from.
  void KeepCurPos(Timestamp now);
  void UpdateFix(const FixGuard& g, Extended lat, Extended lon, Timestamp now);

  RallyState& s_;
  Clock& clock_;
  Recorder& rec_;
  const std::string mapBaseUrl_;
  NmeaEpoch rmcEpoch_;
  NmeaEpoch ggaEpoch_;
  TimeZoneFollower zone_;
};

}  // namespace ordax
