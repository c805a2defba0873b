#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "engine/rally_state.h"
#include "engine/recorder.h"
#include "engine/sentence_processor.h"
#include "gps/connection_sequence.h"
#include "gps/connection_view.h"
#include "gps/gps_line_list.h"
#include "gps/qt_main_thread.h"
#include "gps/serial_link.h"
#include "platform/clock.h"

namespace ordax::test {

// The GPS page as the sequence sees it.
class FakeConnectionView final : public ConnectionView {
 public:
  std::string ButtonGpsCaption() const override { return caption; }
  void SetButtonGpsCaption(const std::string& c) override { caption = c; }
  void SetButtonGpsEnabled(bool e) override { gpsEnabled = e; }
  void SetButtonDataPathEnabled(bool e) override { dataPathEnabled = e; }
  std::string EditBpsText() const override { return bps; }
  void ShowConfirmation(const std::string& text) override { messages.push_back(text); }
  void ShowLinkLine(const std::string& line) override { linkLines.push_back(line); }
  void ShowSearchLine(const std::string& line) override { searchLines.push_back(line); }
  void ShowReceiverKind(const std::string& k) override { kind = k; }
  bool MtkGlonass() const override { return glonass; }

  std::string caption = "open";
  bool gpsEnabled = true;
  bool dataPathEnabled = true;
  std::string bps = "115200";
  std::vector<std::string> messages;
  std::vector<std::string> linkLines;
  std::vector<std::string> searchLines;
  std::string kind;
  bool glonass = false;
};

// The link wired as the app wires it: sentences into a real sentence processor
// on the receive thread, the raw-sentence list on the main thread, the posted
// messages into the connection sequence. Counts and keeps what passes.
class LinkRig {
 public:
  // The devices given only: no USB ports, no gpsd looked for.
  explicit LinkRig(std::vector<std::string> ports)
      : LinkRig(PortScan{{}, std::move(ports), {}, {}}) {}
  explicit LinkRig(PortScan scan)
      : processor(state, clock, recorder, "https://maps.example"),
        link(mainThread, std::move(scan)),
        sequence(state, link, view) {
    state.TimeZoneBias = -540;  // UTC+9, in minutes as the clock gives it
    link.SetSentenceSink([this](std::string_view line) {
      {
        std::lock_guard<std::mutex> guard(linesLock);
        sentences.emplace_back(line);
        if (link.RxPause()) dispatchedWhilePaused = true;
      }
      processor.ProcessSentence(line);
      sentenceCount.fetch_add(1);
    });
    link.SetDisplay([this](const std::string& line) { list.Insert(line); });
    link.SetOpenObserver([this](const std::string& device, bool opened) {
      opens.push_back(device + (opened ? "" : " (failed)"));
    });
    mainThread.SetMessageHandler([this](unsigned m) { sequence.OnMessage(m); });
  }

  bool Connected() {
    const FixGuard guard(state);
    return state.GpsConnected;
  }
  std::vector<std::string> Sentences() {
    std::lock_guard<std::mutex> guard(linesLock);
    return sentences;
  }

  RallyState state;
  ManualClock clock{EncodeDateTime({2024, 5, 18, 9, 0, 0, 0}), -540};
  NullRecorder recorder;
  SentenceProcessor processor;
  QtMainThread mainThread;
  FakeConnectionView view;
  GpsLineList list;
  // Before the link, which the receive thread uses until the link is gone.
  std::mutex linesLock;
  std::vector<std::string> sentences;
  std::atomic<int> sentenceCount{0};
  bool dispatchedWhilePaused = false;
  std::vector<std::string> opens;  // main thread only
  SerialLink link;
  ConnectionSequence sequence;
};

}  // namespace ordax::test
