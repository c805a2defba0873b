#pragma once

#include <QMetaObject>
#include <cstdint>
#include <string>

#include "display/view_set.h"
#include "gps/connection_sequence.h"
#include "gps/connection_view.h"
#include "gps/qt_main_thread.h"
#include "gps/serial_link.h"
#include "platform/port_list.h"
#include "session/trip_session.h"
#include "ui/form_main.h"
#include "ui/window_dialogs.h"

namespace ordax {

// The GPS link of ordax-car, wired between the receiver, the session and the
// window: the serial link with its two threads and the connection sequence
// behind ButtonGps. Sentences go from the receive thread into the session's
// sentence processor; the sequence's buttons go through the session's view,
// which the window applies; the received lines reach ListBoxGpsText only while
// the GPS page shows, at the window's tick, and the newest nine at once when it
// opens. Main thread.
class GpsLink final : public ConnectionView {
 public:
  GpsLink(TripSession& session, FormMain& window, WindowDialogs& dialogs, PortScan ports);
  // Closes the port.
  ~GpsLink() override;
  GpsLink(const GpsLink&) = delete;
  GpsLink& operator=(const GpsLink&) = delete;

  // ButtonGps: "open" finds and sets up the receiver, "close" ends the link.
  void ButtonGpsClick();
  // The exit: no sentence changes the state from here on, then the port goes.
  void SetRxPause(bool pause) { link_.SetRxPause(pause); }
  void ClosePort() { link_.ClosePort(); }

  SerialLink& Link() { return link_; }
  ConnectionSequence& Sequence() { return sequence_; }

  // ConnectionView, over the session's view.
  std::string ButtonGpsCaption() const override;
  void SetButtonGpsCaption(const std::string& caption) override;
  void SetButtonGpsEnabled(bool enabled) override;
  void SetButtonDataPathEnabled(bool enabled) override;
  std::string EditBpsText() const override;
  void ShowConfirmation(const std::string& text) override;
  void ShowLinkLine(const std::string& line) override;
  void ShowSearchLine(const std::string& line) override;
  void ShowReceiverKind(const std::string& kind) override;
  bool MtkGlonass() const override;

 private:
  // The GPS page shows `page` or not.
  void PageShown(int page);
  // What came into the list since it was last shown, onto ListBoxGpsText.
  void ShowNewLines();

  TripSession& session_;
  FormMain& window_;
  WindowDialogs& dialogs_;
  ViewSet::Id buttonGps_, buttonDataPath_, searchLine_, receiverKind_;
  uint64_t linesShown_ = 0;
  bool pageShown_ = false;
  QMetaObject::Connection pageChanged_;
  QMetaObject::Connection ticked_;
  // The link last: it closes before the rest goes, and what its threads queued
  // for the main thread goes with mainThread_ after it.
  QtMainThread mainThread_;
  SerialLink link_;
  ConnectionSequence sequence_;
};

}  // namespace ordax
