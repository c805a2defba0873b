#include "session/trip_session.h"

#include "commands/ss_commands.h"
#include "engine/map_link.h"
#include "engine/rally_state.h"
#include "session/data_folder.h"
#include "session/link_buttons.h"
#include "session/startup_exit_files.h"

namespace ordax {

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
      headUp_(view_),
      popup_(view_),
      pages_(log_),
      stage_{state_, log_,   clock_,    view_,    buttons_,  *path_,
             *ref_,  *ways_, *results_, folders_, settings_, errors_},
      reg_(state_, log_, view_, buttons_, folders_, settings_, errors_) {
  display_.SetTickStep(&reg_);
  tickControls_.assign(display_.Controls().begin(), display_.Controls().end());
  tickControls_.insert(tickControls_.end(), reg_.Controls().begin(), reg_.Controls().end());
  results_->WriteHeadings();
  headUp_.SetHeadingUp(settings_.HeadUp);
  AddRuleSetButtons(view_);
}

void TripSession::StartUp(const std::string& programFolder, const std::string& defaultDataFolder) {
  {
    const FixGuard guard(state_);
    InitRallyStateAtStartup(guard, clock_);
  }
  LoadFilesAtStartup(programFolder, folders_, settings_, state_, *results_, marks_, *ways_,
                     recovery_, errors_, defaultDataFolder);
  headUp_.SetHeadingUp(settings_.HeadUp);
  reg_.LoadTable(folders_.DataFolder);
  reg_.ShowBeepSetting();
  bool fia = false;
  {
    const FixGuard guard(state_);
    fia = state_.FiaRules;
  }
  ShowRuleSet(view_, fia);
}

void TripSession::UseDataFolder(const std::string& dataFolder) {
  folders_.DataFolder = WithTrailingSeparator(dataFolder);
  folders_.MissingDataFolder.clear();
  LoadDataFolderFiles(folders_.DataFolder, state_, *results_, marks_, *ways_, recovery_, errors_);
  reg_.LoadTable(folders_.DataFolder);
}

bool TripSession::HandlePathSaveRequest() {
  return ordax::HandlePathSaveRequest(state_, *path_, *ref_, *results_, csv_, folders_.DataFolder,
                                      clock_, errors_);
}

void TripSession::PanelHeadUpClick() {
  headUp_.PanelHeadUpClick();
  settings_.HeadUp = headUp_.HeadingUp();
}

void TripSession::SetHeadingUp(bool headingUp) {
  headUp_.SetHeadingUp(headingUp);
  settings_.HeadUp = headingUp;
}

bool TripSession::SaveFilesAtExit() {
  return SaveFilesAtExit(errors_);
}

bool TripSession::SaveFilesAtExit(MessageSink& errors) {
  return ordax::SaveFilesAtExit(folders_, settings_, state_, marks_, log_, *day_, recovery_, clock_,
                                errors, [this](MessageSink& e) { return reg_.SaveTableAtExit(e); });
}

bool TripSession::SaveDataFolderFilesAtExit() {
  return ordax::SaveDataFolderFilesAtExit(
      folders_.DataFolder, state_, marks_, log_, *day_, recovery_, clock_, errors_,
      [this](MessageSink& e) { return reg_.SaveTableAtExit(e); });
}

bool TripSession::ButtonDataPathClick(FolderChooser& chooser) {
  if (!ordax::ButtonDataPathClick(chooser, folders_, state_, *results_, marks_, *ways_, log_,
                                  recovery_, clock_, errors_)) {
    return false;
  }
  // The table was kept in the old folder when it was typed.
  reg_.LoadTable(folders_.DataFolder);
  return true;
}

bool TripSession::ButtonURLClick(std::string_view caretLine, std::string& editUrl,
                                 UrlOpener& opener) {
  return ordax::ButtonURLClick(caretLine, editUrl, opener);
}

bool TripSession::SpeedButtonCurPosClick(UrlOpener& opener) {
  std::string url;
  {
    const FixGuard guard(state_);
    url = CurPosUrl(state_);
  }
  return ordax::SpeedButtonCurPosClick(url, opener);
}

bool TripSession::Press(std::string_view control, KeypadHost& keypad, Confirmation& ask) {
  return Touch(Gesture::Press, control, 0, keypad, ask);
}

bool TripSession::DblClick(std::string_view control, int row, KeypadHost& keypad,
                           Confirmation& ask) {
  return Touch(Gesture::DblClick, control, row, keypad, ask);
}

bool TripSession::Touch(Gesture what, std::string_view control, int row, KeypadHost& keypad,
                        Confirmation& ask) {
  const CommandEntry* entry = FindCommand(what, control);
  if (entry == nullptr) return false;
  // A hidden control (a button in its flash) is not there to be touched.
  const ControlView* v = view_.Get(control);
  if (v == nullptr || (v->Visible && v->Enabled))
    entry->Run(*this, CommandPrompts{row, keypad, ask});
  return true;
}

bool TripSession::RunCommand(Gesture what, std::string_view control, int row, KeypadHost& keypad,
                             Confirmation& ask) {
  const CommandEntry* entry = FindCommand(what, control);
  if (entry == nullptr) return false;
  entry->Run(*this, CommandPrompts{row, keypad, ask});
  return true;
}

bool TripSession::SpeedButtonPlusClick() {
  return ordax::SpeedButtonPlusClick(FixGuard(state_), buttons_);
}
bool TripSession::SpeedButtonNeutralClick() {
  return ordax::SpeedButtonNeutralClick(FixGuard(state_), buttons_);
}
bool TripSession::SpeedButtonMinusClick() {
  return ordax::SpeedButtonMinusClick(FixGuard(state_), buttons_);
}

}  // namespace ordax
