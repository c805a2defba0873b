/*
 * Joins the parts of a session: one state, log, set of marks and view are handed to the display,
 * the recording, the commands and the recovery copy, which all work on the same objects. A touch
 * arrives as a control name, is looked up as a command and runs on this object. The timer goes to
 * the display, whose step calls back here for path saves and the recovery copy. Where this code
 * uses fields of the rally state itself, it holds a FixGuard. StartUp fills the objects from disk,
 * and the exit methods write them back.
 */
#include "session/trip_session.h"

#include "commands/ss_commands.h"
#include "commands/value_edits.h"
#include "engine/map_link.h"
#include "engine/rally_state.h"
#include "session/data_folder.h"
#include "session/link_buttons.h"
#include "session/startup_exit_files.h"

namespace ordax {

// Members are built in the order the class declares them, whatever the order here. `path_` and
// `day_` must be declared before `recording_`, `recovery_` and `stage_`, which are given what they
// point to. `log_` must likewise come before `processor_`, which gets `mapBaseUrl` by move and may
// leave it empty.
TripSession::TripSession(Clock& clock, MessageSink& errors, std::string mapBaseUrl)
    : clock_(clock),
      errors_(errors),
      log_(mapBaseUrl),
      path_(std::make_unique<PathBuffers>()),
      day_(std::make_unique<DayTrack>()),
      recording_(log_, marks_, *path_, *day_),
      recovery_(state_, marks_, log_, *day_, clock_),
      processor_(state_, clock_, recording_, std::move(mapBaseUrl)),
      results_(std::make_unique<ResultsTable>()),
      ways_(std::make_unique<WayPoints>()),
      ref_(std::make_unique<ReferencePath>()),
      display_(view_, state_, clock_, recording_, buttons_, errors_,
               [this] {
                 // Cleared with or without a data folder to store the path in.
                 HandlePathSaveRequest();
                 // The tick notices a new log entry of the receive thread and
                 // copies here, on the main thread, without FixLock held.
                 recovery_.Step(errors_);
               }),
      directions_(view_),
      csvPanel_(view_.Add("Panel1DbgCsv", Design(""))),
      dataPath_(view_.Add("PanelDataPath",
                          [] {
                            ControlView strip = Design("");
                            strip.BevelOuter = Bevel::Lowered;
                            return strip;
                          }())),
      simulate_(view_.Add("CheckBoxTest", Design("Simulate"))),
      map_(state_, marks_, *ways_, *ref_, nullptr),
      headUp_(view_),
      night_(view_),
      popup_(view_),
      pages_(log_),
      stage_{state_, log_,   clock_,    view_,    buttons_,  *path_,
             *ref_,  *ways_, *results_, folders_, settings_, errors_},
      reg_(state_, log_, view_, buttons_, folders_, settings_, errors_) {
  // Joined in the body, where both `display_` and `reg_` are complete.
  display_.SetTickStep(&reg_);
  tickControls_.assign(display_.Controls().begin(), display_.Controls().end());
  tickControls_.insert(tickControls_.end(), reg_.Controls().begin(), reg_.Controls().end());
  results_->WriteHeadings();
  // This is the setting's value before a file is read; StartUp applies the loaded one through
  // SetHeadingUp.
  headUp_.SetHeadingUp(settings_.HeadUp);
  map_.SetHeadUp(headUp_.HeadingUp());
  AddRuleSetButtons(view_);
}

void TripSession::TimerCycleTimer(int pageIndex) {
  // The tick goes first: with the two calls swapped, a press it makes would reach the direction
  // buttons only one tick later.
  display_.TimerCycleTimer(pageIndex);
  // The automatic start presses "+".
  directions_.Write(buttons_);
}

// Null takes the map off the display as well, so the display is not left with a map that has
// nothing to draw on.
void TripSession::SetMapCanvas(MapCanvas* canvas) {
  map_.SetCanvas(canvas);
  display_.SetStageMap(canvas != nullptr ? &map_ : nullptr);
}

void TripSession::ShowSettings() {
  view_.SetCaption(dataPath_, DataPathCaption(folders_));
  view_.SetBevel(csvPanel_, csv_.On ? Bevel::Lowered : Bevel::None);
  bool fia = false, simulate = false;
  Extended mapK = 1;
  {
    // One guard covers the three reads, so they belong to the same moment; the view is written
    // from the copies once the lock is free.
    const FixGuard guard(state_);
    fia = state_.FiaRules;
    simulate = state_.CheckBoxTest;
    mapK = state_.MapK;
  }
  ShowRuleSet(view_, fia);
  view_.SetDown(simulate_, simulate);
  WriteMapKLabels(view_, mapK);
  display_.Invalidate();
}

void TripSession::Panel1DbgCsvDblClick() {
  // The `ordax::` is needed here and in the calls like it below: inside the class the plain name
  // finds the member, which hides the free function.
  ordax::Panel1DbgCsvDblClick(csv_);
  view_.SetBevel(csvPanel_, csv_.On ? Bevel::Lowered : Bevel::None);
}

void TripSession::CheckBoxTestClick() {
  bool on = false;
  {
    const FixGuard guard(state_);
    // The switch and the read are one step under the guard, so the view shows the value this click
    // set.
    on = state_.CheckBoxTest = !state_.CheckBoxTest;
  }
  view_.SetDown(simulate_, on);
}

void TripSession::StartUp(const std::string& programFolder, const std::string& defaultDataFolder) {
  {
    // The state is set up before the files load, because loading the settings writes into it. The
    // inner block frees FixLock before the disk is read.
    const FixGuard guard(state_);
    InitRallyStateAtStartup(guard, clock_);
  }
  LoadFilesAtStartup(programFolder, folders_, settings_, state_, *results_, marks_, *ways_,
                     recovery_, errors_, defaultDataFolder);
  SetHeadingUp(settings_.HeadUp);
  SetNight(settings_.Night);
  // Waits for LoadFilesAtStartup, as the settings file may have named another data folder.
  reg_.LoadTable(folders_.DataFolder);
  reg_.ShowBeepSetting();
  ShowSettings();
}

// Changes the folder during a run: its files are loaded, but the settings file is not read again
// and the state is not set up anew.
void TripSession::UseDataFolder(const std::string& dataFolder) {
  folders_.DataFolder = WithTrailingSeparator(dataFolder);
  folders_.MissingDataFolder.clear();
  LoadDataFolderFiles(folders_.DataFolder, state_, *results_, marks_, *ways_, recovery_, errors_);
  reg_.LoadTable(folders_.DataFolder);
  ShowSettings();
}

bool TripSession::HandlePathSaveRequest() {
  return ordax::HandlePathSaveRequest(state_, *path_, *ref_, *results_, csv_, folders_.DataFolder,
                                      clock_, errors_);
}

void TripSession::PanelHeadUpClick() {
  headUp_.PanelHeadUpClick();
  // The click has already switched `headUp_`; passing its new value through SetHeadingUp brings
  // the settings and the map into line with it.
  SetHeadingUp(headUp_.HeadingUp());
}

void TripSession::SetHeadingUp(bool headingUp) {
  headUp_.SetHeadingUp(headingUp);
  // SaveFilesAtExit writes `settings_`, so a choice not stored here would be lost at the next
  // start.
  settings_.HeadUp = headingUp;
  map_.SetHeadUp(headingUp);
  display_.Invalidate();
}

void TripSession::SpeedButtonNightClick() {
  SetNight(!night_.Night());
}

void TripSession::SetNight(bool night) {
  night_.SetNight(night);
  settings_.Night = night;
}

bool TripSession::SaveFilesAtExit() {
  return SaveFilesAtExit(errors_);
}

bool TripSession::SaveFilesAtExit(MessageSink& errors) {
  // The table's errors go to `e`, the sink of this call, and not to `errors_`, so an exit that
  // nobody watches keeps them off the screen too.
  return ordax::SaveFilesAtExit(folders_, settings_, state_, marks_, log_, *day_, recovery_, clock_,
                                errors, [this](MessageSink& e) { return reg_.SaveTableAtExit(e); });
}

// Unlike SaveFilesAtExit, this leaves the settings file alone.
bool TripSession::SaveDataFolderFilesAtExit() {
  return ordax::SaveDataFolderFilesAtExit(
      folders_.DataFolder, state_, marks_, log_, *day_, recovery_, clock_, errors_,
      [this](MessageSink& e) { return reg_.SaveTableAtExit(e); });
}

bool TripSession::ButtonDataPathClick(FolderChooser& chooser) {
  const bool moved = ordax::ButtonDataPathClick(chooser, folders_, state_, *results_, marks_,
                                                *ways_, log_, recovery_, clock_, errors_);
  // The table was kept in the old folder when it was typed.
  if (moved) reg_.LoadTable(folders_.DataFolder);
  // Runs whether or not the folder changed; it then just shows the present values again.
  ShowSettings();
  return moved;
}

bool TripSession::ButtonURLClick(std::string_view caretLine, std::string& editUrl,
                                 UrlOpener& opener) {
  return ordax::ButtonURLClick(caretLine, editUrl, opener);
}

bool TripSession::SpeedButtonCurPosClick(UrlOpener& opener) {
  std::string url;
  {
    // The link is made under the guard, but the opener is called after it, so a slow opener does
    // not hold FixLock.
    const FixGuard guard(state_);
    url = CurPosUrl(state_);
  }
  return ordax::SpeedButtonCurPosClick(url, opener);
}

bool TripSession::Press(std::string_view control, KeypadHost& keypad, Confirmation& ask) {
  // A press has no row, so its command gets row 0.
  return Touch(Gesture::Press, control, 0, keypad, ask);
}

bool TripSession::DblClick(std::string_view control, int row, KeypadHost& keypad,
                           Confirmation& ask) {
  return Touch(Gesture::DblClick, control, row, keypad, ask);
}

bool TripSession::Touch(Gesture what, std::string_view control, int row, KeypadHost& keypad,
                        Confirmation& ask) {
  const CommandEntry* entry = FindCommand(what, control);
  // The result tells whether the control has a command, not whether that ran: a hidden or disabled
  // control gives true and nothing happens.
  if (entry == nullptr) return false;
  // A hidden control (a button in its flash) is not there to be touched.
  const ControlView* v = view_.Get(control);
  // A name the view does not know gives null, and its command still runs.
  if (v == nullptr || (v->Visible && v->Enabled)) {
    entry->Run(*this, CommandPrompts{row, keypad, ask});
    display_.Invalidate();
  }
  return true;
}

// Does the same as Touch without looking at the view, so the command runs even while its control
// is hidden or disabled.
bool TripSession::RunCommand(Gesture what, std::string_view control, int row, KeypadHost& keypad,
                             Confirmation& ask) {
  const CommandEntry* entry = FindCommand(what, control);
  if (entry == nullptr) return false;
  entry->Run(*this, CommandPrompts{row, keypad, ask});
  display_.Invalidate();
  return true;
}

bool TripSession::SpeedButtonPlusClick() {
  // The temporary guard lasts to the end of this statement: it covers the press and is gone before
  // the view is written. The next two methods rely on the same.
  const bool pressed = ordax::SpeedButtonPlusClick(FixGuard(state_), buttons_);
  directions_.Write(buttons_);
  return pressed;
}
bool TripSession::SpeedButtonNeutralClick() {
  const bool pressed = ordax::SpeedButtonNeutralClick(FixGuard(state_), buttons_);
  directions_.Write(buttons_);
  return pressed;
}
bool TripSession::SpeedButtonMinusClick() {
  const bool pressed = ordax::SpeedButtonMinusClick(FixGuard(state_), buttons_);
  directions_.Write(buttons_);
  return pressed;
}

}  // namespace ordax
