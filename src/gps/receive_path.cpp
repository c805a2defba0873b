#include "gps/receive_path.h"

#include "engine/nmea_line.h"

namespace ordax {

void ReceivePath::Receive(const char* bytes, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (RxPause()) {
      if (assembler_.RxLen > 0) assembler_.Resync();
      return;
    }
    if (const auto line = assembler_.Feed(bytes[k])) Dispatch(*line);
  }
}

void ReceivePath::SetRxPause(bool pause) {
  std::lock_guard<std::mutex> guard(dispatchLock_);
  rxPause_.store(pause, std::memory_order_release);
}

void ReceivePath::Dispatch(std::string_view line) {
  if (line.substr(0, 5) == "$PMTK") {
    if (mtkSink_) mtkSink_(line);
  } else if (IsGnssLine(line)) {
    lastGpsLine_.assign(line);
    // Not under FixLock: the sink takes it itself, and the main thread never
    // holds FixLock while it raises the pause.
    std::lock_guard<std::mutex> guard(dispatchLock_);
    if (RxPause() || Held()) return;
    lines_.Insert(lastGpsLine_);
    if (sentenceSink_) sentenceSink_(lastGpsLine_);
  }
}

}  // namespace ordax
