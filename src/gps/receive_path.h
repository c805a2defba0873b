#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/line_assembler.h"
#include "gps/gps_line_list.h"

namespace ordax {

// What the receive thread does with the bytes it reads: assembles lines and
// dispatches them. "$PMTK" lines go to the reply parser; the lines of the GNSS
// talkers ("$GP", "$GN", ...: engine/nmea_line.h) become LastGpsLine, are kept
// in the raw-sentence list and then go to the sentence sink on this thread;
// every other line is dropped.
//
// The main thread is never told of a line: while the GPS page shows, its tick
// looks at the list's count, which each kept line moves on. So the window can
// neither hold up a sentence nor be woken for one.
//
// While RxPause is raised every byte is discarded, and with it the line being
// gathered, whose bytes are now lost. Raising the pause also waits for a line
// already being dispatched, so once SetRxPause(true) has returned no sentence is
// processed and no line is kept until the pause is lowered again.
class ReceivePath {
 public:
  using LineSink = std::function<void(std::string_view line)>;

  void SetSentenceSink(LineSink sink) { sentenceSink_ = std::move(sink); }
  void SetMtkSink(LineSink sink) { mtkSink_ = std::move(sink); }

  void Receive(const char* bytes, std::size_t count);
  // The port was (re)opened: a line begun before is not continued.
  void Resync() { assembler_.Resync(); }

  void SetRxPause(bool pause);
  bool RxPause() const { return rxPause_.load(std::memory_order_acquire); }
  // While held (a port listened to in the search), "$GP" lines become
  // LastGpsLine but are neither kept nor processed.
  void SetHeld(bool held) { held_.store(held, std::memory_order_release); }
  bool Held() const { return held_.load(std::memory_order_acquire); }

  // The raw-sentence list; any thread.
  GpsLineList& Lines() { return lines_; }
  const GpsLineList& Lines() const { return lines_; }

  // Read these only while the receive thread is not running.
  const std::string& LastGpsLine() const { return lastGpsLine_; }
  const LineAssembler& Assembler() const { return assembler_; }

 private:
  void Dispatch(std::string_view line);

  LineSink sentenceSink_;
  LineSink mtkSink_;
  LineAssembler assembler_;
  std::string lastGpsLine_;
  GpsLineList lines_;
  std::atomic<bool> rxPause_{false};
  std::atomic<bool> held_{false};
  std::mutex dispatchLock_;
};

}  // namespace ordax
