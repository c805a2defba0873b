#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "commands/keypad_form.h"
#include "display/tick_step.h"
#include "display/view_set.h"
#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "files/folders.h"
#include "files/settings_file.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/event_log.h"
#include "regularity/average_table.h"
#include "regularity/beeper.h"
#include "regularity/reg_panels.h"

namespace ordax {

// A regularity zone, on the rally state like the special stage: the average
// table, the zone start (armed for a minute and started by the tick as the
// stage is, or started at once), the zone distance RegTrip that the sentence
// processor counts in road-book km, the nudges, the finish with its log line
// and results row, the beeps, and the Reg page. Main thread only; the commands
// take FixLock where they touch the state and never hold it while a dialog or
// a message is shown.
class RegZone final : public TickStep {
 public:
  // The change of average the co-driver is warned of this long ahead, in
  // seconds of ideal time from where the car is.
  static constexpr Extended kBeepAheadSeconds = 5;
  // What each nudge adds to or takes off the zone distance, km.
  static constexpr Extended kNudgeKm = 0.010L;

  RegZone(RallyState& state, EventLog& log, ViewSet& view, DirectionButtons& buttons,
          const Folders& files, Settings& settings, MessageSink& errors);

  AverageTable& Table() { return table_; }
  const AverageTable& Table() const { return table_; }
  // Where a refused entry is said; none: the errors' sink.
  void SetNotices(MessageSink* notices) { notices_ = notices; }
  // None: silent.
  void SetBeeper(Beeper* beeper) { beeper_ = beeper; }

  // The table of `dataFolder`'s ORDAXcarReg.txt, in place of the one held; a
  // file that does not load is named and leaves the table empty.
  void LoadTable(const std::string& dataFolder);
  // At exit: the table into the data folder (nothing without rows); a failure
  // is shown on `errors` (the zone's own sink when none is given).
  bool SaveTableAtExit();
  bool SaveTableAtExit(MessageSink& errors);
  // SpeedButtonRegBeep's caption from the setting.
  void ShowBeepSetting();

  // SpeedButtonRegSta: without a receiver, or while a zone runs, nothing. With
  // no average table, a message and nothing more. Otherwise the zone is armed
  // (RegPhase kRegArmed) for the next whole minute with its distance and figures
  // cleared, and the form asks for the start ("HNN"). The second half takes the
  // typed start, or with the field left empty starts the zone at once; what was
  // typed is dropped when the tick started the zone meanwhile.
  std::optional<KeypadForm> BeginSpeedButtonRegStaClick();
  void EndSpeedButtonRegStaClick(const KeypadForm& form);
  // SpeedButtonRegFin: while the zone runs, ends it on the last fix's time and
  // distance: "<<REG FIN>>" with zone time, ideal time, difference and
  // distance, and a row in ORDAXcarRegRes.txt.
  void SpeedButtonRegFinClick();
  // SpeedButtonRegPlus, SpeedButtonRegMinus: 10 m onto or off the zone
  // distance while the zone runs, with a "<<REG(replace)>>" line of the old
  // and new distance.
  void SpeedButtonRegPlusClick();
  void SpeedButtonRegMinusClick();
  // SpeedButtonRegKm: the road-book distance of the point the car is at, typed
  // while the car drives on; the zone distance becomes it plus what was driven
  // while the dialog was open. Text that is no distance of a zone is refused
  // with a message and changes nothing.
  std::optional<KeypadForm> BeginSpeedButtonRegKmClick();
  void EndSpeedButtonRegKmClick(const KeypadForm& form);
  // SpeedButtonRegTable: the average table's dialog, row by row; a refused
  // row is said while it is open. Afterwards the rows are the table, kept in
  // ORDAXcarReg.txt.
  std::optional<KeypadForm> BeginSpeedButtonRegTableClick();
  void EndSpeedButtonRegTableClick(const KeypadForm& form);
  // SpeedButtonRegBeep: the beeps on or off, kept in the settings file.
  void SpeedButtonRegBeepClick();

  // TickStep: the automatic zone start at its minute, the zone time and
  // figures while it runs, the beeps, and the Reg page when it is shown.
  bool ApplyLocked(const FixGuard& g, Timestamp now, bool due, int pageIndex) override;
  void Write(const RallyData& s, bool due, int pageIndex) override;
  std::span<const ViewSet::Id> Controls() const override { return controls_; }

  // "Add" of the table dialog (KeypadForm::AddRow).
  static std::string AddTableRow(KeypadForm& form);

 private:
  void StartNow(const FixGuard& g);
  void ClearZone(RallyData& s);
  // Zone time, ideal time and difference from the clock and RegTrip.
  void UpdateFigures(const FixGuard& g);
  void LogStart(const RallyData& s);
  void Nudge(Extended km, const char* what);
  void Notice(const std::string& text);
  void PlayBeeps();

  RallyState& state_;
  EventLog& log_;
  ViewSet& view_;
  DirectionButtons& buttons_;
  const Folders& files_;
  Settings& settings_;
  MessageSink& errors_;
  MessageSink* notices_ = nullptr;
  Beeper* beeper_ = nullptr;
  AverageTable table_;
  ViewSet::Id beepButton_;
  RegPanels panels_;
  std::vector<ViewSet::Id> controls_;

  // The rows whose change has been beeped for in this zone, the first included.
  std::size_t beepedRow_ = 0;
  int beepsDue_ = 0;
  bool started_ = false;   // the tick started the zone: its page is written at once
  Extended kmAtOpen_ = 0;  // RegTrip when the "set km" dialog opened
};

}  // namespace ordax
