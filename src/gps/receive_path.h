#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/line_assembler.h"
#include "gps/main_thread.h"

namespace ordax {

// What the receive thread does with the bytes it reads: assembles lines and
// dispatches them. "$PMTK" lines go to the reply parser; the lines of the GNSS
// talkers ("$GP", "$GN", ...: engine/nmea_line.h) become LastGpsLine, are shown
// on the main thread (which the thread waits for) and then go to the sentence
// sink on this thread; every other line is dropped.
//
// While RxPause is raised every byte is discarded, and with it the line being
// gathered, whose bytes are now lost. Raising the pause also waits for a
// sentence already being processed, so once SetRxPause(true) has returned no
// sentence is processed until the pause is lowered again.
class ReceivePath {
 public:
  using LineSink = std::function<void(std::string_view line)>;
  // Runs on the main thread with the line to show.
  using Display = std::function<void(const std::string& lastGpsLine)>;

  // `mainThread` may be null when nothing is displayed.
  explicit ReceivePath(MainThread* mainThread) : mainThread_(mainThread) {}

  void SetSentenceSink(LineSink sink) { sentenceSink_ = std::move(sink); }
  void SetMtkSink(LineSink sink) { mtkSink_ = std::move(sink); }
  void SetDisplay(Display display) { display_ = std::move(display); }

  void Receive(const char* bytes, std::size_t count);
  // The port was (re)opened: a line begun before is not continued.
  void Resync() { assembler_.Resync(); }

  void SetRxPause(bool pause);
  bool RxPause() const { return rxPause_.load(std::memory_order_acquire); }

  // Read these only while the receive thread is not running.
  const std::string& LastGpsLine() const { return lastGpsLine_; }
  const LineAssembler& Assembler() const { return assembler_; }

 private:
  void Dispatch(std::string_view line);

  MainThread* mainThread_;
  LineSink sentenceSink_;
  LineSink mtkSink_;
  Display display_;
  LineAssembler assembler_;
  std::string lastGpsLine_;
  std::atomic<bool> rxPause_{false};
  std::mutex dispatchLock_;
};

}  // namespace ordax
