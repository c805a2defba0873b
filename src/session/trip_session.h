#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/keypad_form.h"
#include "display/display_refresh.h"
#include "display/map_step.h"
#include "display/stage_map.h"
#include "display/view_set.h"
#include "display/window_switches.h"
#include "engine/count_direction.h"
#include "engine/rally_state.h"
#include "engine/sentence_processor.h"
#include "files/folders.h"
#include "files/settings_file.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "record/day_track.h"
#include "record/event_log.h"
#include "record/mark_ring.h"
#include "record/path_buffers.h"
#include "record/recording.h"
#include "record/reference_path.h"
#include "regularity/reg_zone.h"
#include "results/results_table.h"
#include "session/command_table.h"
#include "session/path_save_request.h"
#include "session/recovery_copy.h"

namespace ordax {

// One day in the car: the rally state with its recording structures, the
// sentence processor, the direction buttons, the results table, waypoints,
// reference path and CSV switch, with the start-up and exit file sequences,
// the data folder change, the refresh tick with the view of every control it
// drives, the deferred path store, and the recovery copy of the day's records
// that the tick keeps and the next start writes out after a power cut. The
// window drives one,
// the replay tool another; both run the same wiring. Toolkit-free: the user is
// reached only through the prompt interfaces.
class TripSession {
 public:
  // `clock` is the PC clock; `errors` shows the file errors the user must see.
  TripSession(Clock& clock, MessageSink& errors, std::string mapBaseUrl);
  TripSession(const TripSession&) = delete;
  TripSession& operator=(const TripSession&) = delete;

  // Start-up, in order: the time-zone bias and TC start from the PC clock, then
  // the settings file in `programFolder` and the data folder's results table,
  // marks and waypoints; PanelHeadUp takes the stored orientation. The data
  // folder is the settings file's, else `defaultDataFolder`, else the program
  // folder. Temporary files left by a run that died mid-write are removed from
  // both folders, and the recovery copy of a run that died is first written
  // out as that run's files, with one line on the log that names them.
  void StartUp(const std::string& programFolder, const std::string& defaultDataFolder = {});
  // The data folder alone, loaded (and swept, and recovered) as start-up loads
  // it (no settings file).
  void UseDataFolder(const std::string& dataFolder);

  // One line from the receiver; runs on the receive thread and takes FixLock.
  void ProcessSentence(std::string_view line) { processor_.ProcessSentence(line); }

  // The tick's path step: stores a finished stage or recce path, when one waits.
  bool HandlePathSaveRequest();

  // TimerCycle's tick with the page at `pageIndex` selected: header, automatic
  // stage start, page refresh with the stage map, flashes, then the path step
  // (which stores files only with a data folder) and the recovery copy (only
  // with one). Main thread; never throws, a failure is shown on `errors`.
  void TimerCycleTimer(int pageIndex);
  // Where the tick paints the stage map (none: no map is drawn).
  void SetMapCanvas(MapCanvas* canvas);
  // The stage map: its boxes' sizes, and a box drawn anew when it was resized.
  StageMap& Map() { return map_; }
  // TimerCycle, stopped at the start of each tick and started again at its end.
  void SetCycleTimer(CycleTimer* timer) { display_.SetCycleTimer(timer); }
  // What the display logic writes; the window applies View().TakeChanged().
  ViewSet& View() { return view_; }
  const ViewSet& View() const { return view_; }
  // The controls the tick writes, in the view's order: those of the display's
  // own pages, then the Reg page's.
  std::span<const ViewSet::Id> TickControls() const { return tickControls_; }

  // PageControl1: the selected page (the GPS page at start) and its change.
  int SelectedPage() const { return pages_.Selected(); }
  void PageControl1Changing(LogMemo& memo) { pages_.PageControl1Changing(memo); }
  bool PageControl1Change(int index, LogMemo& memo) {
    return pages_.PageControl1Change(index, memo);
  }
  PageSwitch& Pages() { return pages_; }

  // PanelHeadUp: the map orientation, kept as the HeadUp setting.
  void PanelHeadUpClick();
  void SetHeadingUp(bool headingUp);
  bool HeadingUp() const { return headUp_.HeadingUp(); }

  // SpeedButtonNight: the window's night colours, kept as the Night setting.
  void SpeedButtonNightClick();
  void SetNight(bool night);
  bool Night() const { return night_.Night(); }

  // The trip popup's content and timer, driven by the window.
  TripPopup& Popup() { return popup_; }

  // Exit: the settings file, then the data folder's marks, log and day track;
  // once those are written, the recovery copy goes. A file that fails is shown
  // on `errors` (the session's own sink when none is given).
  bool SaveFilesAtExit();
  bool SaveFilesAtExit(MessageSink& errors);
  // Exit without a settings file: the data folder's files only.
  bool SaveDataFolderFilesAtExit();

  // "..": asks for a new data folder and moves the day's files over to it; the
  // recovery copy follows.
  bool ButtonDataPathClick(FolderChooser& chooser);
  // The Log page's link buttons.
  bool ButtonURLClick(std::string_view caretLine, std::string& editUrl, UrlOpener& opener);
  bool SpeedButtonCurPosClick(UrlOpener& opener);
  // The CSV switch of the GPS page; its bevel shows it.
  void Panel1DbgCsvDblClick();
  // "Simulate" on the GPS page: CheckBoxTest, which the sentence processor
  // reads, turned over; the box shows it.
  void CheckBoxTestClick();
  // The co-driver's commands by control name (session/command_table.h). A
  // press is a touch: a control that is hidden or disabled is not reached and
  // nothing happens. A dialog or question the handler opens goes through
  // `keypad` or `ask`, shown with no lock held. False for a name without a
  // handler of that gesture.
  bool Press(std::string_view control, KeypadHost& keypad, Confirmation& ask);
  bool DblClick(std::string_view control, int row, KeypadHost& keypad, Confirmation& ask);
  // What a key does: the handler itself, whether or not its control could be
  // touched now (FormKeyDown calls the click handlers directly).
  bool RunCommand(Gesture what, std::string_view control, int row, KeypadHost& keypad,
                  Confirmation& ask);
  // What the commands work on.
  CommandContext& Stage() { return stage_; }
  // The regularity zone, its average table and the Reg page.
  RegZone& Regularity() { return reg_; }
  const RegZone& Regularity() const { return reg_; }

  // The count-direction buttons.
  bool SpeedButtonPlusClick();
  bool SpeedButtonNeutralClick();
  bool SpeedButtonMinusClick();

  RallyState& State() { return state_; }
  Clock& PcClock() { return clock_; }
  MessageSink& Errors() { return errors_; }
  EventLog& Log() { return log_; }
  const EventLog& Log() const { return log_; }
  MarkRing& Marks() { return marks_; }
  const MarkRing& Marks() const { return marks_; }
  PathBuffers& Path() { return *path_; }
  const PathBuffers& Path() const { return *path_; }
  RecoveryCopy& Recovery() { return recovery_; }
  DayTrack& Track() { return *day_; }
  const DayTrack& Track() const { return *day_; }
  ResultsTable& Results() { return *results_; }
  const ResultsTable& Results() const { return *results_; }
  WayPoints& Ways() { return *ways_; }
  const WayPoints& Ways() const { return *ways_; }
  ReferencePath& Reference() { return *ref_; }
  DirectionButtons& Buttons() { return buttons_; }
  const DirectionButtons& Buttons() const { return buttons_; }
  CsvSwitch& Csv() { return csv_; }
  Folders& FileFolders() { return folders_; }
  Settings& WindowSettings() { return settings_; }

 private:
  bool Touch(Gesture what, std::string_view control, int row, KeypadHost& keypad,
             Confirmation& ask);
  // The GPS page's data folder strip and switches, and K, as they stand.
  void ShowSettings();

  Clock& clock_;
  MessageSink& errors_;
  RallyState state_;
  EventLog log_;
  MarkRing marks_;
  // The large buffers live on the heap, so a session fits on any stack.
  std::unique_ptr<PathBuffers> path_;
  std::unique_ptr<DayTrack> day_;
  Recording recording_;
  RecoveryCopy recovery_;
  SentenceProcessor processor_;
  DirectionButtons buttons_;
  std::unique_ptr<ResultsTable> results_;
  std::unique_ptr<WayPoints> ways_;
  std::unique_ptr<ReferencePath> ref_;
  CsvSwitch csv_;
  Folders folders_;
  Settings settings_;
  ViewSet view_;
  DisplayRefresh display_;
  DirectionButtonsView directions_;
  ViewSet::Id csvPanel_, dataPath_, simulate_;
  StageMap map_;
  HeadUpSwitch headUp_;
  NightSwitch night_;
  TripPopup popup_;
  PageSwitch pages_;
  CommandContext stage_;
  RegZone reg_;
  std::vector<ViewSet::Id> tickControls_;
};

}  // namespace ordax
