#include "replay/replay_session.h"

#include <cmath>
#include <mutex>

#include "commands/key_table.h"
#include "commands/keypad_form.h"
#include "commands/value_edits.h"
#include "engine/nmea_line.h"
#include "engine/requests.h"
#include "replay/replay_clock.h"
#include "replay/replay_output.h"

namespace ordax {

void ApplyAction(TripSession& session, const Action& a, Timestamp now, LogMemo& memo,
                 KeypadHost& keypad, Confirmation& ask) {
  switch (a.What) {
    case Action::Kind::Page:
      session.PageControl1Changing(memo);
      session.PageControl1Change(a.Value, memo);
      return;
    case Action::Kind::HeadUp:
      session.SetHeadingUp(a.Value != 0);
      return;
    case Action::Kind::Show:
      return;
    case Action::Kind::Press:
      session.Press(a.Control, keypad, ask);
      return;
    case Action::Kind::DblClick:
      session.DblClick(a.Control, a.Row, keypad, ask);
      return;
    case Action::Kind::Key:
      // The window runs the command and passes the key on to the focused
      // control, which in a replay is nobody.
      if (const auto command = FormKeyDown(session.SelectedPage(), a.KeyCode, a.Mods)) {
        session.RunCommand(command->Kind, command->Control, 0, keypad, ask);
      }
      return;
    default:
      break;
  }
  RallyState& s = session.State();
  const FixGuard guard(s);
  switch (a.What) {
    case Action::Kind::Mark:
      RequestMark(guard, now);
      break;
    case Action::Kind::Map:
      RequestMapPoint(guard, now);
      break;
    case Action::Kind::Trip:
      RequestTripReset(guard, now);
      break;
    case Action::Kind::SsFin:
      RequestSsFinish(guard, now);
      break;
    case Action::Kind::ReccFin:
      RequestReccFinish(guard, now);
      break;
    case Action::Kind::Direction:
      PressDirection(guard, session.Buttons(), a.Value);
      break;
    case Action::Kind::Simulate:
      s.CheckBoxTest = a.Value != 0;
      break;
    case Action::Kind::Set:
      // Checked when the file was read.
      SetFieldFromText(s, *a.Field, a.Text);
      break;
    default:
      break;
  }
}

// The co-driver of one action at the dialogs and questions its handler opens:
// holds each open for the action's wait, then leaves its texts in the fields.
class ReplaySession::Prompts final : public KeypadHost, public Confirmation {
 public:
  Prompts(ReplaySession& replay, const Action& a) : replay_(replay), a_(a) {}

  void ShowModal(KeypadForm& form) override {
    replay_.HoldDialog(a_);
    if (form.Kind == KeypadForm::Dialog::RegTable) {
      TypeTableRows(form);
      return;
    }
    std::size_t field = 0;
    for (const std::string& word : a_.Texts) {
      if (word.starts_with("od=")) {
        if (!form.Calculator) {
          Note("\"" + word + "\": the K calculator is hidden without a map leg");
          continue;
        }
        form.SetText(kOdEdit, Typed(word.substr(3)));
        SpeedButtonCalKClick(form);
        continue;
      }
      if (field >= form.Fields.size()) {
        Note("\"" + word + "\": the dialog has no field left for it");
        continue;
      }
      if (word != "=") form.Fields[field].Text = Typed(word);
      ++field;
    }
  }

  bool AskYesCancel(std::string_view) override {
    replay_.HoldDialog(a_);
    return !a_.Texts.empty() && a_.Texts[0] == "yes";
  }

 private:
  // Each pair into EditRegKm and EditRegAve, then "Add"; "del" is "Del".
  void TypeTableRows(KeypadForm& form) {
    const std::vector<std::string>& words = a_.Texts;
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "del") {
        if (!form.Rows.empty()) form.Rows.pop_back();
        continue;
      }
      if (i + 1 >= words.size() || form.Fields.size() < 2 || form.AddRow == nullptr) break;
      form.Fields[0].Text = Typed(words[i]);
      form.Fields[1].Text = Typed(words[++i]);
      const std::string refusal = form.AddRow(form);
      if (!refusal.empty()) replay_.PrintEvent("message", refusal);
    }
  }
  static std::string Typed(std::string_view word) {
    return word == "''" ? std::string() : std::string(word);
  }
  void Note(const std::string& text) {
    replay_.notes_.push_back(std::to_string(a_.Line) + ": " + text);
  }

  ReplaySession& replay_;
  const Action& a_;
};

ReplaySession::ReplaySession(Config config, MessageSink& errors)
    : config_(std::move(config)),
      clock_(config_.StartDate, config_.Bias),
      session_(clock_, errors, config_.MapBaseUrl) {
  if (config_.Zone) clock_.SetZone(config_.Zone);
  clockBias_ = config_.Bias;
  session_.Csv().On = config_.Csv;
  session_.Regularity().SetBeeper(&sounds_);
  session_.Regularity().SetNotices(&sounds_);
  RallyState& s = session_.State();
  const FixGuard guard(s);
  s.TimeZoneBias = config_.Bias;
  // As after a successful connection.
  s.GpsConnected = true;
}

void ReplaySession::Sounds::Beep() {
  replay_.PrintEvent("beep", "");
}

void ReplaySession::Sounds::ShowError(std::string_view text) {
  replay_.PrintEvent("message", text);
}

void ReplaySession::PrintEvent(std::string_view what, std::string_view text) {
  if (out_ == nullptr) return;
  const auto ms =
      static_cast<int64_t>(std::llround((clock_.Now() - config_.StartDate) * kMsPerDay));
  std::string line = "--- " + std::string(what) + " " + ClockTextMs(ms % kMsPerDay);
  if (!text.empty()) line += " " + std::string(text);
  *out_ << line << "\n";
}

void ReplaySession::RunUpTo(int64_t timelineMs) {
  const std::vector<Action>& actions = config_.Actions;
  for (;;) {
    const bool action =
        !modal_ && nextAction_ < actions.size() && actions[nextAction_].AtMs <= timelineMs;
    const bool tick = ticking_ && nextTickMs_ <= timelineMs;
    if (!action && !tick) return;
    if (action && (!tick || actions[nextAction_].AtMs <= nextTickMs_)) {
      const Action& a = actions[nextAction_++];
      const Timestamp press = TimelineTimestamp(config_.StartDate, a.AtMs);
      clock_.Set(press);
      Prompts prompts(*this, a);
      ApplyAction(session_, a, press, memo_, prompts, prompts);
      if (a.What == Action::Kind::Show && config_.Panels) PrintPanels(*out_, session_, a.AtMs);
    } else {
      clock_.Set(TimelineTimestamp(config_.StartDate, nextTickMs_));
      session_.TimerCycleTimer(session_.SelectedPage());
      nextTickMs_ += kTickMs;
    }
  }
}

void ReplaySession::HoldDialog(const Action& a) {
  if (a.WaitMs <= 0) return;
  const int64_t closeMs = a.AtMs + a.WaitMs;
  modal_ = true;
  // The modal loop: the receive thread and the tick go on, the window takes no
  // input. A line at the closing time comes after the close, as actions do.
  while (HasNext()) {
    const LineTime t = TimeOfLine(next_);
    if ((t.Clock ? t.TimelineMs : nowMs_) >= closeMs) break;
    FeedNext();
  }
  if (!HasNext() && nowMs_ < closeMs) {
    notes_.push_back(std::to_string(a.Line) + ": the input ended at " +
                     ClockTextMs(nowMs_ % kMsPerDay) + " while the dialog was open");
  } else {
    RunUpTo(closeMs - 1);
    clock_.Set(TimelineTimestamp(config_.StartDate, closeMs));
  }
  modal_ = false;
}

ReplaySession::LineTime ReplaySession::TimeOfLine(std::size_t index) {
  if (placedIndex_ == index) return placed_;
  const std::string_view line = pending_;  // line `index` is the one waiting
  LineTime t;
  t.Clock = IsClockLine(line);
  if (t.Clock) {
    if (config_.Zone && !zoneStarted_) {
      zoneStarted_ = true;
      StartZone(line);
    }
    t.LocalMs = LocalMillisOfLine(line, ClockBias());
    t.TimelineMs = timeline_.Place(t.LocalMs) + config_.LatencyMs;
  }
  placedIndex_ = index;
  placed_ = t;
  return t;
}

void ReplaySession::StartZone(std::string_view line) {
  // The PC clock starts on DATE at the first line's time: the zone's offset in
  // force then is what start-up takes in the car.
  const int64_t utcMs = LocalMillisOfLine(line, 0);
  const int64_t day = static_cast<int64_t>(std::floor(config_.StartDate)) - 25569;
  int64_t utc = day * kSecondsPerDay + utcMs / 1000;
  Integer bias = static_cast<Integer>(config_.Zone(utc));
  // The UTC day is the one before or after DATE when the offset takes the local
  // time across midnight.
  const int64_t localMs = utcMs - static_cast<int64_t>(bias) * 60000;
  if (localMs >= kMsPerDay) utc -= kSecondsPerDay;
  if (localMs < 0) utc += kSecondsPerDay;
  bias = static_cast<Integer>(config_.Zone(utc));
  clock_.SetBias(bias);
  RallyState& s = session_.State();
  const FixGuard guard(s);
  s.TimeZoneBias = bias;
}

Integer ReplaySession::ClockBias() {
  if (!config_.Zone) return config_.Bias;
  // A PC clock on the zone moves with the offset as the engine does, a line
  // later: the line that crosses the change reads the old one.
  Integer bias = 0;
  {
    RallyState& s = session_.State();
    const FixGuard guard(s);
    bias = s.TimeZoneBias;
  }
  if (bias != clockBias_) offsetMoved_ = true;
  clockBias_ = bias;
  return bias;
}

bool ReplaySession::HasNext() {
  if (havePending_) return true;
  while (lines_ != nullptr) {
    std::string_view line;
    switch (lines_->Next(line)) {
      case SentenceReader::Result::Line:
        pending_.assign(line);
        havePending_ = true;
        return true;
      case SentenceReader::Result::End:
        lines_ = nullptr;
        break;
      case SentenceReader::Result::Failed:
        readFailed_ = true;
        lines_ = nullptr;
        break;
    }
  }
  return false;
}

void ReplaySession::FeedNext() {
  const std::size_t index = next_;
  // Stays valid until the next read: a dialog held open below feeds on, and
  // then this line has been fed and is not looked at again.
  const std::string_view line = pending_;
  if (!IsGnssLine(line)) {
    next_ = index + 1;
    havePending_ = false;
    return;
  }
  const LineTime t = TimeOfLine(index);
  if (t.Clock) {
    nowMs_ = t.TimelineMs;
    if (config_.Tick && !ticking_) {
      ticking_ = true;
      nextTickMs_ = nowMs_;
    }
    // The window's timer runs on regardless of the PC clock: a clock that the
    // offset moved takes the ticks along rather than skipping or repeating an
    // hour of them.
    if (offsetMoved_) {
      offsetMoved_ = false;
      if (ticking_) nextTickMs_ = nowMs_;
    }
  }
  const int64_t lineMs = nowMs_;
  RunUpTo(lineMs);
  // A dialog that an action kept open has fed this line already.
  if (next_ != index) return;
  next_ = index + 1;
  havePending_ = false;
  clock_.Set(TimelineTimestamp(config_.StartDate, lineMs));
  session_.ProcessSentence(line);
  // Without the tick, what the next tick would do with a finished path.
  if (!config_.Tick && !config_.DataFolder.empty()) session_.HandlePathSaveRequest();
  // A dropped RMC changes nothing to trace.
  if (!config_.Trace.empty() && t.Clock && FixSentenceOf(line) == FixSentence::Rmc) {
    PrintTraceLine(*out_, session_.State(), t.LocalMs, config_.Trace);
  }
}

bool ReplaySession::Run(SentenceReader& lines, std::ostream& out) {
  lines_ = &lines;
  next_ = 0;
  out_ = &out;
  while (HasNext()) FeedNext();
  return !readFailed_;
}

void ReplaySession::LoadDataFolder() {
  if (config_.DataFolder.empty()) return;
  session_.UseDataFolder(config_.DataFolder);
}

void ReplaySession::SaveAtExit() {
  if (config_.DataFolder.empty()) return;
  session_.SaveDataFolderFilesAtExit();
}

std::span<const Action> ReplaySession::Pending() const {
  return std::span<const Action>(config_.Actions).subspan(nextAction_);
}

}  // namespace ordax
