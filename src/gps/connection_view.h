#pragma once

#include <string>

namespace ordax {

// The controls of the GPS page that the connection sequence drives; the main
// window implements it.
class ConnectionView {
 public:
  virtual ~ConnectionView() = default;

  // ButtonGps: "open" while disconnected, "close" while connected.
  virtual std::string ButtonGpsCaption() const = 0;
  virtual void SetButtonGpsCaption(const std::string& caption) = 0;
  virtual void SetButtonGpsEnabled(bool enabled) = 0;
  virtual void SetButtonDataPathEnabled(bool enabled) = 0;
  // The text of EditBps, the baud rate.
  virtual std::string EditBpsText() const = 0;
  // A message box with a confirmation icon and a single OK button.
  virtual void ShowConfirmation(const std::string& text) = 0;
  // A line about the link for the top of ListBoxGpsText, the raw-sentence list
  // of the GPS page, inserted as a received line is (GpsLineList::Insert).
  virtual void ShowLinkLine(const std::string& line) = 0;
  // The GPS page's one line on the search and the receiver: how far the
  // search is, what was found and how it was set up; each replaces the last.
  virtual void ShowSearchLine(const std::string& line) = 0;
  // The header's short name of the receiver ("MTK", "u-blox", "NMEA 9600",
  // "gpsd"); empty while none is connected.
  virtual void ShowReceiverKind(const std::string& kind) = 0;
  // The setting that turns an MTK receiver to GPS+GLONASS before its setup.
  virtual bool MtkGlonass() const = 0;
};

}  // namespace ordax
