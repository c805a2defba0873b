/*
 * Takes a regularity zone through its phases: kRegNone, armed for a start minute, running, and
 * back to kRegNone at the finish. Ticks and button clicks both move the phase and change the
 * figures in the shared RallyState. A tick goes through ApplyLocked first and then Write, which
 * relies on the started_ and beepsDue_ left for it. Dialogs come as a Begin that fills a form and
 * an End that takes it back; the start and distance Ends check the phase again, since it may have
 * moved while the dialog was open.
 */
#include "regularity/reg_zone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/entry_rules.h"
#include "commands/keypad_form.h"
#include "display/pages.h"
#include "engine/display_rules.h"
#include "engine/text.h"
#include "regularity/reg_files.h"
#include "regularity/reg_texts.h"

namespace ordax {

namespace {

constexpr std::string_view kReplaceTag = "<<REG(replace)>>";
constexpr std::string_view kTableKmEdit = "EditRegKm";
constexpr std::string_view kTableAveEdit = "EditRegAve";
// No zone is longer than this; a larger "set km" is a typing error.
constexpr Extended kMaxZoneKm = 9999.99L;

std::string ClockText(const RallyData& s) {
  return Format("%.2d:%.2d:%.2d", s.GpsHour, s.GpsMin, s.GpsSec);
}

// Seconds since the zone start, brought into the day.
Extended ZoneTime(const RallyData& s) {
  // Below 0 means midnight passed since the start: a start at 86370 s and a fix at 15 s give
  // -86355, and a day more makes 45 s.
  Extended t = s.GpsTime - s.RegStartTime;
  if (t < 0) t += kSecondsPerDay;
  return t;
}

std::string BeepCaption(bool on) {
  return on ? "Beep" : "Beep off";
}

// The rows of a table dialog's list, read back; a row that no longer reads
// ends the table there (the dialog only lists rows it took).
std::vector<RegRow> ReadFormRows(const KeypadForm& form) {
  std::vector<RegRow> rows;
  for (const KeypadForm::RowTexts& r : form.Rows) {
    RegRow row;
    if (!AverageTable::ReadRow(rows, r.Km, r.Kmh, row).empty()) break;
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

RegZone::RegZone(RallyState& state, EventLog& log, ViewSet& view, DirectionButtons& buttons,
                 const Folders& files, Settings& settings, MessageSink& errors)
    : state_(state),
      log_(log),
      view_(view),
      buttons_(buttons),
      files_(files),
      settings_(settings),
      errors_(errors),
      beepButton_(view.Add("SpeedButtonRegBeep", Design(BeepCaption(true)))),
      panels_(view) {
  controls_.assign(panels_.Controls().begin(), panels_.Controls().end());
}

void RegZone::Notice(const std::string& text) {
  (notices_ != nullptr ? *notices_ : errors_).ShowError(text);
}

void RegZone::PlayBeeps() {
  // The count is taken and cleared before the setting is looked at, so beeps that fall due while
  // the sound is off are dropped, not saved up for later.
  const int due = beepsDue_;
  beepsDue_ = 0;
  if (beeper_ == nullptr || !settings_.RegBeep) return;
  for (int i = 0; i < due; ++i) beeper_->Beep();
}

void RegZone::LoadTable(const std::string& dataFolder) {
  // Cleared first because LoadRegTableFile leaves the table as it is when the file is missing or
  // bad; the rows of an earlier load would otherwise stay in force.
  table_.Clear();
  std::string error;
  if (LoadRegTableFile(dataFolder, table_, error) == ReadResult::Failed) errors_.ShowError(error);
}

bool RegZone::SaveTableAtExit() {
  return SaveTableAtExit(errors_);
}

bool RegZone::SaveTableAtExit(MessageSink& errors) {
  std::string error;
  if (SaveRegTableFile(files_.DataFolder, table_, error)) return true;
  errors.ShowError(error);
  return false;
}

// The button is created with the "on" caption whatever the setting holds, so this call is what
// brings the two into line.
void RegZone::ShowBeepSetting() {
  view_.SetCaption(beepButton_, BeepCaption(settings_.RegBeep));
}

void RegZone::SpeedButtonRegBeepClick() {
  settings_.RegBeep = !settings_.RegBeep;
  ShowBeepSetting();
}

// --- Start --------------------------------------------------------------------

void RegZone::ClearZone(RallyData& s) {
  s.RegTrip = 0;
  s.RegTime = 0;
  s.RegIdeal = 0;
  s.RegDiff = 0;
}

// Arms the zone for the next full minute before the dialog is even answered, so a tick can start
// it at that minute while the form is open. With an empty table it only shows the notice, after
// the guard's scope has ended.
std::optional<KeypadForm> RegZone::BeginSpeedButtonRegStaClick() {
  {
    const FixGuard guard(state_);
    RallyData& s = state_;
    if (!s.GpsConnected || s.RegPhase == kRegRunning) return std::nullopt;
    if (!table_.Empty()) {
      s.RegPhase = kRegArmed;
      Integer hour = s.GpsHour;
      Integer minute = s.GpsMin + 1;
      // The minute carries into the hour and the hour into the next day: at 23:59 the proposal is
      // 00:00, with RegStartTime 0.
      if (minute >= 60) {
        minute %= 60;
        ++hour;
      }
      if (hour >= 24) hour %= 24;
      s.RegStartHour = hour;
      s.RegStartMin = minute;
      s.RegStartTime = 3600.0L * hour + 60.0L * minute;
      ClearZone(s);
      return ValueForm("Reg Start", "HNN", HourMinuteEntryText(hour, minute));
    }
  }
  Notice("平均速度表がありません。先に平均速度表を入力してください");
  return std::nullopt;
}

// An emptied field starts the zone at once on the last fix; otherwise the entered minute replaces
// the proposed one and the zone stays armed until ApplyLocked sees that minute.
void RegZone::EndSpeedButtonRegStaClick(const KeypadForm& form) {
  {
    const FixGuard guard(state_);
    RallyData& s = state_;
    // The tick started the zone at the proposed minute while the dialog was open.
    if (s.RegPhase != kRegArmed) return;
    const std::string& text = form.Text(kValueEdit);
    if (text.find_first_not_of(" \t") == std::string::npos) {
      StartNow(guard);
    } else {
      const HourMinuteEntry start = ReadHourMinute(text);
      s.RegStartHour = start.Hour;
      s.RegStartMin = start.Minute;
      s.RegStartTime = start.Seconds;
      std::string note;
      // The log entry carries the whole table in force, as in "0.00km 40.0km/h 5.00km 50.0km/h".
      for (const RegRow& row : table_.Rows()) {
        if (!note.empty()) note += ' ';
        note += RegKmText(row) + "km " + RegKmhText(row) + "km/h";
      }
      log_.LogEvent("<<REG>>", Format("%.2d:%.2d", s.RegStartHour, s.RegStartMin), note, "", 0, 0);
    }
  }
  // Sounds the start beep that StartNow has only counted, now that the guard's scope is closed.
  PlayBeeps();
}

void RegZone::LogStart(const RallyData& s) {
  log_.LogEvent("<<REG STA>>",
                Format("%.2d:%.2d:%.2d (%.1fm)", s.GpsHour, s.GpsMin, s.GpsSec, s.GpsAlt), "",
                "REG STA", s.GpsLat, s.GpsLon);
}

// The zone starts on the last fix: its time and its place are the zone's zero,
// so time and distance count from the same instant.
void RegZone::StartNow(const FixGuard& g) {
  RallyData& s = g.State();
  s.RegPhase = kRegRunning;
  s.RegStartTime = s.GpsTime;
  s.RegStartHour = s.GpsHour;
  s.RegStartMin = s.GpsMin;
  ClearZone(s);
  // The count direction and the pressed button have to change together, or the buttons would show
  // a direction that is not in use.
  if (s.CountDir != 1) {
    s.CountDir = 1;
    buttons_.Down = 1;
  }
  // Row 0 is in force from the start and needs no beep, so the first change announced is the one
  // to row 1.
  beepedRow_ = 0;
  ++beepsDue_;
  LogStart(s);
}

// --- Figures and the tick -------------------------------------------------------

void RegZone::UpdateFigures(const FixGuard& g) {
  RallyData& s = g.State();
  // The order counts: the difference is worked from the two figures just set. An ideal time of
  // 724.9 s against a zone time of 725.4 s gives -0.5, behind.
  s.RegTime = ZoneTime(s);
  s.RegIdeal = table_.IdealTime(s.RegTrip);
  s.RegDiff = s.RegIdeal - s.RegTime;
}

bool RegZone::ApplyLocked(const FixGuard& g, Timestamp, bool due, int pageIndex) {
  RallyData& s = g.State();
  // Holds for one tick only; it lets Write show the page on the starting tick even when no refresh
  // is due.
  started_ = false;
  // Any fix within the start minute starts the zone. RegStartTime is left at the full minute,
  // unlike in StartNow, so a first fix two seconds into the minute gives a zone time of 2 s.
  if (s.RegPhase == kRegArmed && s.GpsHour == s.RegStartHour && s.GpsMin == s.RegStartMin) {
    s.RegPhase = kRegRunning;
    ClearZone(s);
    if (s.CountDir != 1) {
      s.CountDir = 1;
      buttons_.Down = 1;
    }
    beepedRow_ = 0;
    ++beepsDue_;
    LogStart(s);
    started_ = true;
  }
  // Write shows the Reg page from this tick's copy.
  const bool shows = pageIndex == kPageReg && (due || started_);
  if (s.RegPhase != kRegRunning || !(due || started_)) return shows;
  UpdateFigures(g);
  // The beep for the next change of average, once, when the ideal time left to
  // it comes within kBeepAheadSeconds; a change the car has passed (or was
  // nudged past) gets none.
  if (table_.Empty() || !std::isfinite(s.RegTrip)) return shows;
  const std::size_t row = table_.RowAt(s.RegTrip);
  // beepedRow_ only rises while the zone runs. Raising it to the row in force skips changes
  // already passed, and a nudge back over a change does not sound it again.
  if (row > beepedRow_) beepedRow_ = row;
  const std::size_t next = row + 1;
  if (next < table_.Count() && next > beepedRow_ &&
      table_.RowStartTime(next) - s.RegIdeal <= kBeepAheadSeconds) {
    // Marked as done at once, so the next tick finds next equal to beepedRow_ and stays silent.
    beepedRow_ = next;
    ++beepsDue_;
  }
  return shows;
}

// Must follow ApplyLocked in the same tick. The beeps are played whichever page is open.
void RegZone::Write(const RallyData& s, bool due, int pageIndex) {
  if (pageIndex == kPageReg && (due || started_)) panels_.Write(s, table_);
  PlayBeeps();
}

// --- Finish -------------------------------------------------------------------

void RegZone::SpeedButtonRegFinClick() {
  RegResult result;
  Extended km = 0;
  Integer previous = 0;
  RallyData at;
  {
    const FixGuard guard(state_);
    RallyData& s = state_;
    if (s.RegPhase != kRegRunning) return;
    UpdateFigures(guard);
    // Ending the phase here makes a second click return early. The figures are not cleared,
    // because the Reg page goes on showing the last zone from them.
    s.RegPhase = kRegNone;
    km = s.RegTrip;
    previous = s.RegNo;
    result.StartTenths = TenthsHalfUp(s.RegStartTime);
    result.TimeTenths = TenthsHalfUp(s.RegTime);
    result.IdealTenths = TenthsHalfUp(s.RegIdeal);
    // Rounded from the exact difference, not from the two rounded times: 10.04 s ideal and 10.06 s
    // driven are written as 10.0 and 10.1 with a difference of 0.0.
    result.DiffTenths = TenthsHalfUp(s.RegDiff);
    result.Km = TenMetreValue(s.RegTrip);
    at = s;
  }
  // The row's number is the results file's; without a data folder, or when the
  // file cannot be written, the zones are counted on.
  int number = previous + 1;
  if (!files_.DataFolder.empty()) {
    std::string error;
    // Kept apart from number because AppendRegResult sets its number before it writes; a failed
    // write must not replace the count carried on from previous.
    int written = 0;
    if (AppendRegResult(files_.DataFolder, result, written, error)) {
      number = written;
    } else {
      errors_.ShowError(error);
    }
  }
  std::string text = Format("No.%d ", static_cast<long long>(number));
  AppendDayClock(text, TenthsHalfUp(at.GpsTime));
  text += ' ';
  AppendZoneClock(text, result.TimeTenths);
  std::string note = "IDEAL=";
  AppendZoneClock(note, result.IdealTenths);
  note += " DIFF=";
  AppendSignedTenths(note, result.DiffTenths);
  AppendFormat(note, "s %.3fkm (%.1fm)", km, at.GpsAlt);
  {
    const FixGuard guard(state_);
    state_.RegNo = number;
    log_.LogEvent("<<REG FIN>>", text, note, "REG FIN", at.GpsLat, at.GpsLon);
  }
}

// --- Nudges -------------------------------------------------------------------

void RegZone::Nudge(Extended km, const char* what) {
  const FixGuard guard(state_);
  RallyData& s = state_;
  if (s.RegPhase != kRegRunning) return;
  const Extended old = s.RegTrip;
  // The distance may fall below 0 just after the start; IdealTime carries the first average
  // backwards for that. The figures are worked out again at once so that they match the new
  // distance.
  s.RegTrip += km;
  UpdateFigures(guard);
  log_.LogEvent(kReplaceTag, Format("%.3fkm -> %.3fkm", old, s.RegTrip),
                Format("%s %s", what, ClockText(s)), "", 0, 0);
}

void RegZone::SpeedButtonRegPlusClick() {
  Nudge(kNudgeKm, "+10m");
}

void RegZone::SpeedButtonRegMinusClick() {
  Nudge(-kNudgeKm, "-10m");
}

std::optional<KeypadForm> RegZone::BeginSpeedButtonRegKmClick() {
  const FixGuard guard(state_);
  const RallyData& s = state_;
  if (s.RegPhase != kRegRunning) return std::nullopt;
  // Kept so that EndSpeedButtonRegKmClick can add what the car covers while the co-driver types.
  kmAtOpen_ = s.RegTrip;
  return ValueForm("Reg km", "km", DistanceText(TenMetreValue(s.RegTrip)));
}

void RegZone::EndSpeedButtonRegKmClick(const KeypadForm& form) {
  Extended km = 0;
  // The entry is checked before the guard is taken, so a refusal shows its notice outside it and
  // leaves the distance unchanged.
  if (!ReadDecimal(form.Text(kValueEdit), km) || km < 0 || km > kMaxZoneKm) {
    Notice("距離は0.00から9999.99kmの数値で入力してください");
    return;
  }
  const FixGuard guard(state_);
  RallyData& s = state_;
  if (s.RegPhase != kRegRunning) return;  // the zone finished while the dialog was open
  const Extended old = s.RegTrip;
  // The entry stands for the moment the dialog opened. Opened at 5.20 km, answered with 5.00 and
  // closed at 5.35, it gives 5.00 + 0.15 = 5.15 km.
  s.RegTrip = km + (s.RegTrip - kmAtOpen_);
  UpdateFigures(guard);
  log_.LogEvent(kReplaceTag, Format("%.3fkm -> %.3fkm", old, s.RegTrip),
                Format("km=%.2f %s", km, ClockText(s)), "", 0, 0);
}

// --- The average table --------------------------------------------------------

std::string RegZone::AddTableRow(KeypadForm& form) {
  // The list is read back on every call because a new row is judged against those before it. Only
  // the form changes here; table_ waits for EndSpeedButtonRegTableClick.
  const std::vector<RegRow> rows = ReadFormRows(form);
  RegRow row;
  std::string refusal =
      AverageTable::ReadRow(rows, form.Text(kTableKmEdit), form.Text(kTableAveEdit), row);
  if (!refusal.empty()) return refusal;
  // Stored in the same form the table is written in, so the row reads back to the same metres and
  // hundredths.
  form.Rows.push_back({RegKmText(row), RegKmhText(row)});
  form.SetText(kTableKmEdit, "");
  form.SetText(kTableAveEdit, "");
  return {};
}

std::optional<KeypadForm> RegZone::BeginSpeedButtonRegTableClick() {
  KeypadForm form;
  form.Kind = KeypadForm::Dialog::RegTable;
  for (const RegRow& row : table_.Rows()) form.Rows.push_back({RegKmText(row), RegKmhText(row)});
  // The first row is always from the start.
  form.Fields = {{std::string(kTableKmEdit), table_.Empty() ? "0.00" : ""},
                 {std::string(kTableAveEdit), ""}};
  form.AddRow = &AddTableRow;
  return form;
}

void RegZone::EndSpeedButtonRegTableClick(const KeypadForm& form) {
  const std::vector<RegRow> rows = ReadFormRows(form);
  // An unchanged list ends here, so closing the dialog without an edit does not touch the file.
  if (std::equal(rows.begin(), rows.end(), table_.Rows().begin(), table_.Rows().end())) return;
  table_.Assign(rows);
  if (files_.DataFolder.empty()) return;
  std::string error;
  // With evenEmpty true an emptied table is written as well; otherwise the old rows would be back
  // at the next load.
  if (!SaveRegTableFile(files_.DataFolder, table_, error, true)) errors_.ShowError(error);
}

}  // namespace ordax
