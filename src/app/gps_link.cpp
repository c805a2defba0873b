#include "app/gps_link.h"

namespace ordax {

GpsLink::GpsLink(TripSession& session, FormMain& window, WindowDialogs& dialogs, PortScan ports)
    : session_(session),
      window_(window),
      dialogs_(dialogs),
      buttonGps_(session.View().Add("ButtonGps", Design("open"))),
      buttonDataPath_(session.View().Add("ButtonDataPath", Design(".."))),
      searchLine_(session.View().Add("LabelGpsSearch", Design(""))),
      receiverKind_(session.View().Add("LabelGpsKind", Design(""))),
      link_(mainThread_, std::move(ports)),
      sequence_(session.State(), link_, *this) {
  link_.SetSentenceSink([this](std::string_view line) { session_.ProcessSentence(line); });
  mainThread_.SetMessageHandler([this](unsigned message) {
    sequence_.OnMessage(message);
    window_.ShowViews();
  });
  window_.OnPress("ButtonGps", [this] { ButtonGpsClick(); });
  pageChanged_ = QObject::connect(&window_, &FormMain::pageChanged, &window_,
                                  [this](int page) { PageShown(page); });
  // The lines join the tick's paint pass: the receive thread never wakes the
  // main thread for them.
  ticked_ = QObject::connect(&window_, &FormMain::ticked, &window_, [this] {
    if (pageShown_ && link_.GpsLines().Count() != linesShown_) ShowNewLines();
  });
  PageShown(session_.SelectedPage());
  window_.ShowViews();
}

GpsLink::~GpsLink() {
  QObject::disconnect(pageChanged_);
  QObject::disconnect(ticked_);
  link_.ClosePort();
}

void GpsLink::ButtonGpsClick() {
  sequence_.ButtonGpsClick();
}

void GpsLink::PageShown(int page) {
  pageShown_ = page == kPageGps;
  // At once, not at the next tick; what comes meanwhile the tick shows.
  if (pageShown_) ShowNewLines();
}

void GpsLink::ShowNewLines() {
  bool overflowed = false;
  const bool first = linesShown_ == 0;
  // At most the newest nine: with more than that since, the whole list.
  const std::vector<std::string> lines = link_.GpsLines().Since(linesShown_, overflowed);
  window_.GpsList().Show(lines, first || overflowed);
}

std::string GpsLink::ButtonGpsCaption() const {
  return session_.View()[buttonGps_].Caption;
}

void GpsLink::SetButtonGpsCaption(const std::string& caption) {
  session_.View().SetCaption(buttonGps_, caption);
  window_.ShowViews();
}

void GpsLink::SetButtonGpsEnabled(bool enabled) {
  session_.View().SetEnabled(buttonGps_, enabled);
  window_.ShowViews();
}

void GpsLink::SetButtonDataPathEnabled(bool enabled) {
  session_.View().SetEnabled(buttonDataPath_, enabled);
  window_.ShowViews();
}

std::string GpsLink::EditBpsText() const {
  return session_.WindowSettings().EditBps;
}

void GpsLink::ShowConfirmation(const std::string& text) {
  dialogs_.ShowNotice(text);
}

// The link's own news (the receiver lost, back again) goes into the list of
// received lines, where the co-driver looks for the receiver.
void GpsLink::ShowLinkLine(const std::string& line) {
  link_.GpsLines().Insert(line);
  if (pageShown_) ShowNewLines();
}

void GpsLink::ShowSearchLine(const std::string& line) {
  session_.View().SetCaption(searchLine_, line);
  window_.ShowViews();
}

void GpsLink::ShowReceiverKind(const std::string& kind) {
  session_.View().SetCaption(receiverKind_, kind);
  window_.ShowViews();
}

bool GpsLink::MtkGlonass() const {
  return session_.WindowSettings().MtkGlonass;
}

}  // namespace ordax
