/*
 * Maps a gesture on a named control to the handler that carries it out, together with the kind of
 * dialog it asks through. FindCommand looks up the entry, and its handler is then called with the
 * session and the prompts. The templates adapt handlers of different shapes (two-part keypad
 * dialogs, grid rows, stage commands, state commands under the lock, members of the regularity
 * zone) to one function signature, so that they fit in one table. The Asks value of an entry is
 * not derived from its handler, so the two must be changed together.
 */
#include "session/command_table.h"

#include <array>
#include <optional>

#include "commands/map_commands.h"
#include "commands/recce_commands.h"
#include "commands/results_commands.h"
#include "commands/ss_commands.h"
#include "commands/tc_commands.h"
#include "commands/value_edits.h"
#include "session/trip_session.h"

namespace ordax {

namespace {

// A command that asks through a keypad dialog: the first half fills the form
// under FixLock, the dialog is shown with no lock held while the tick and the
// receive thread go on, the second half takes the texts back.
template <auto Begin, auto End>
void KeypadCommand(TripSession& session, const CommandPrompts& prompts) {
  std::optional<KeypadForm> form = Begin(session.Stage());
  // Begin declines by returning nothing; then no dialog appears and End does not run.
  if (!form) return;
  prompts.Keypad.ShowModal(*form);
  // End runs whenever the dialog has been shown, as the result of ShowModal is not looked at. The
  // state may have moved on since Begin, so End must not rely on what Begin saw.
  End(session.Stage(), *form);
}

// The same on the grid row the double-click selected.
template <auto Begin, auto End>
void KeypadRowCommand(TripSession& session, const CommandPrompts& prompts) {
  // The same prompts.Row goes to Begin and End, so the text is written back to the row it was
  // taken from. The caller must have set it before the command runs.
  std::optional<KeypadForm> form = Begin(session.Stage(), prompts.Row);
  if (!form) return;
  prompts.Keypad.ShowModal(*form);
  End(session.Stage(), prompts.Row, *form);
}

// A command that asks nothing, on the stage context.
template <auto Handler>
void StageCommand(TripSession& session, const CommandPrompts&) {
  // No lock is taken here, so a handler listed through this template has to lock the state itself
  // where it touches it.
  Handler(session.Stage());
}

// A command on the rally state alone, under FixLock.
template <auto Handler>
void LockedCommand(TripSession& session, const CommandPrompts&) {
  // The guard is a temporary that lives until the end of this statement, so the lock covers the
  // whole handler and is released as soon as it returns. A handler used here must therefore not
  // show a dialog.
  Handler(FixGuard(session.State()));
}

void ButtonSsDatClr(TripSession& session, const CommandPrompts& prompts) {
  // Calls the overload that works on the stage context, not the one that takes the table and
  // folder; only the yes/cancel prompt is passed on.
  ButtonSsDatClrClick(session.Stage(), prompts.Ask);
}

void Panel11(TripSession& session, const CommandPrompts&) {
  // Works on the session's reference instead of the stage context, which is why it needs its own
  // adapter. Panel11 and Panel12 share it.
  Panel11DblClick(session.Reference());
}

void PanelTrip0(TripSession& session, const CommandPrompts&) {
  TripPopup& popup = session.Popup();
  // The timer's state is read before the call and handed over as an argument, so the popup decides
  // on how things stood at the double-click.
  popup.PanelTrip0DblClick(popup.TimerRunning());
}

// The regularity zone's commands, on the session's zone.
template <auto Begin, auto End>
void RegKeypadCommand(TripSession& session, const CommandPrompts& prompts) {
  RegZone& reg = session.Regularity();
  // Begin may already change the zone: for the start command it arms the zone before the dialog
  // opens, and the tick can start it while the user types. The End half copes with that by
  // dropping the typed start.
  std::optional<KeypadForm> form = (reg.*Begin)();
  if (!form) return;
  prompts.Keypad.ShowModal(*form);
  (reg.*End)(*form);
}

// Takes a pointer to a member of RegZone without arguments; the zone's commands take FixLock
// themselves, so none is held here.
template <auto Handler>
void RegCommand(TripSession& session, const CommandPrompts&) {
  (session.Regularity().*Handler)();
}

using G = Gesture;
using A = Asks;

// Each constant names one instantiation, pairing the Begin and End of the same command. A Begin
// matched with another command's End would still compile if the signatures agree, so keep the
// pairs together.
constexpr auto kSsStart = &KeypadCommand<BeginSpeedButtonStaClick, EndSpeedButtonStaClick>;
constexpr auto kTc = &KeypadCommand<BeginSpeedButtonTcClick, EndSpeedButtonTcClick>;
constexpr auto kSsStartEdit = &KeypadCommand<BeginPanelSSstaDblClick, EndPanelSSstaDblClick>;
constexpr auto kSsDistEdit = &KeypadCommand<BeginPanelSSdistDblClick, EndPanelSSdistDblClick>;
constexpr auto kTcStartEdit = &KeypadCommand<BeginPanelTcStaDblClick, EndPanelTcStaDblClick>;
constexpr auto kTargetEdit = &KeypadCommand<BeginPanelTrgTmDblClick, EndPanelTrgTmDblClick>;
constexpr auto kTcDistEdit = &KeypadCommand<BeginPanelTrgDistDblClick, EndPanelTrgDistDblClick>;
// Used by two entries, PanelTrgMap on the Stg page and PanelTrgMap2 on the Recc page, so a change
// here reaches both pages.
constexpr auto kMapDistEdit = &KeypadCommand<BeginPanelTrgMapDblClick, EndPanelTrgMapDblClick>;
// Also shared by the two pages. Its entries carry MapFactorDialog, which stands for two fields,
// where the other value edits have one.
constexpr auto kMapFactorEdit =
    &KeypadCommand<BeginPanelMapTripStackDblClick, EndPanelMapTripStackDblClick>;
constexpr auto kStageTimeEdit = &KeypadCommand<BeginPanelSStmDblClick, EndPanelSStmDblClick>;
// The one command built on KeypadRowCommand, and its entry is the only one with the flag set to
// true.
constexpr auto kRowTimeEdit = &KeypadRowCommand<BeginStringGridSsDblClick, EndStringGridSsDblClick>;
constexpr auto kRegStart =
    &RegKeypadCommand<&RegZone::BeginSpeedButtonRegStaClick, &RegZone::EndSpeedButtonRegStaClick>;
// The zone remembers its distance at opening in a member, not in the form, so both halves have to
// run on the same RegZone.
constexpr auto kRegKm =
    &RegKeypadCommand<&RegZone::BeginSpeedButtonRegKmClick, &RegZone::EndSpeedButtonRegKmClick>;
// Rows are added while the dialog is open, so End receives a whole table and not a single value.
constexpr auto kRegTable = &RegKeypadCommand<&RegZone::BeginSpeedButtonRegTableClick,
                                             &RegZone::EndSpeedButtonRegTableClick>;

// Controls that share a handler each have a row. "Save" asks for a file name
// through the window's save dialog and is wired there.
const std::array kTable = {
    // Stg page
    CommandEntry{G::Press, "SpeedButtonSta", A::SsStartDialog, false, kSsStart},
    CommandEntry{G::Press, "SpeedButtonFin", A::Nothing, false, &StageCommand<SpeedButtonFinClick>},
    CommandEntry{G::Press, "SpeedButtonFin2", A::Nothing, false,
                 &StageCommand<SpeedButtonFinClick>},
    CommandEntry{G::Press, "SpeedButtonTc", A::TcDialog, false, kTc},
    CommandEntry{G::Press, "SpeedButtonSsMap", A::Nothing, false,
                 &StageCommand<SpeedButtonSsMapClick>},
    CommandEntry{G::Press, "SpeedButtonMark", A::Nothing, false,
                 &StageCommand<SpeedButtonMarkClick>},
    // Big page: the large mark button is the grey one's.
    CommandEntry{G::Press, "SpeedButtonBigMark", A::Nothing, false,
                 &StageCommand<SpeedButtonMarkClick>},
    CommandEntry{G::Press, "SpeedButtonJrc", A::Nothing, false, &StageCommand<SpeedButtonJrcClick>},
    CommandEntry{G::Press, "SpeedButtonWrc", A::Nothing, false, &StageCommand<SpeedButtonWrcClick>},
    CommandEntry{G::Press, "SpeedButtonTrip1", A::Nothing, false,
                 &StageCommand<SpeedButtonTrip1Click>},
    CommandEntry{G::Press, "SpeedButtonTrip2", A::Nothing, false,
                 &StageCommand<SpeedButtonTrip2Click>},
    CommandEntry{G::DblClick, "PanelSSsta", A::ValueDialog, false, kSsStartEdit},
    CommandEntry{G::DblClick, "PanelSSdist", A::ValueDialog, false, kSsDistEdit},
    CommandEntry{G::DblClick, "PanelSStm", A::ValueDialog, false, kStageTimeEdit},
    CommandEntry{G::DblClick, "PanelTcSta", A::ValueDialog, false, kTcStartEdit},
    CommandEntry{G::DblClick, "PanelTrgTm", A::ValueDialog, false, kTargetEdit},
    CommandEntry{G::DblClick, "PanelTrgDist", A::ValueDialog, false, kTcDistEdit},
    CommandEntry{G::DblClick, "PanelTrgMap", A::ValueDialog, false, kMapDistEdit},
    CommandEntry{G::DblClick, "PanelMapTripStack", A::MapFactorDialog, false, kMapFactorEdit},
    CommandEntry{G::DblClick, "Panel11", A::Nothing, false, &Panel11},
    CommandEntry{G::DblClick, "PaintBoxSS", A::Nothing, false, &StageCommand<LoadReferenceHere>},
    // Recc page
    CommandEntry{G::Press, "SpeedButtonSsSta2", A::Nothing, false,
                 &StageCommand<SpeedButtonSsSta2Click>},
    CommandEntry{G::Press, "SpeedButtonSsFin2", A::Nothing, false,
                 &StageCommand<SpeedButtonSsFin2Click>},
    CommandEntry{G::Press, "SpeedButtonReccMap", A::Nothing, false,
                 &StageCommand<SpeedButtonReccMapClick>},
    CommandEntry{G::Press, "SpeedButtonTrip", A::Nothing, false,
                 &StageCommand<SpeedButtonTripClick>},
    CommandEntry{G::Press, "SpeedButtonTrip12", A::Nothing, false,
                 &StageCommand<SpeedButtonTrip1Click>},
    CommandEntry{G::Press, "SpeedButtonTrip22", A::Nothing, false,
                 &StageCommand<SpeedButtonTrip2Click>},
    CommandEntry{G::DblClick, "PanelTrgMap2", A::ValueDialog, false, kMapDistEdit},
    CommandEntry{G::DblClick, "PanelMapTripStack2", A::MapFactorDialog, false, kMapFactorEdit},
    CommandEntry{G::DblClick, "Panel12", A::Nothing, false, &Panel11},
    CommandEntry{G::DblClick, "PaintBoxRecc", A::Nothing, false, &StageCommand<LoadReferenceHere>},
    CommandEntry{G::DblClick, "PanelTrip0", A::Nothing, false, &PanelTrip0},
    // Top bar
    CommandEntry{G::Press, "SpeedButtonW", A::Nothing, false, &LockedCommand<SpeedButtonWClick>},
    CommandEntry{G::Press, "SpeedButtonZ", A::Nothing, false, &LockedCommand<SpeedButtonZClick>},
    CommandEntry{G::Press, "SpeedButtonPlus", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonPlusClick(); }},
    CommandEntry{G::Press, "SpeedButtonNeutral", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonNeutralClick(); }},
    CommandEntry{G::Press, "SpeedButtonMinus", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonMinusClick(); }},
    CommandEntry{G::Press, "SpeedButtonNight", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonNightClick(); }},
    // GPS page
    CommandEntry{G::Press, "CheckBoxTest", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.CheckBoxTestClick(); }},
    // Data page
    CommandEntry{G::Press, "ButtonSsDatClr", A::YesCancel, false, &ButtonSsDatClr},
    CommandEntry{G::DblClick, "StringGridSs", A::ValueDialog, true, kRowTimeEdit},
    // Reg page
    CommandEntry{G::Press, "SpeedButtonRegSta", A::ValueDialog, false, kRegStart},
    CommandEntry{G::Press, "SpeedButtonRegFin", A::Nothing, false,
                 &RegCommand<&RegZone::SpeedButtonRegFinClick>},
    CommandEntry{G::Press, "SpeedButtonRegPlus", A::Nothing, false,
                 &RegCommand<&RegZone::SpeedButtonRegPlusClick>},
    CommandEntry{G::Press, "SpeedButtonRegMinus", A::Nothing, false,
                 &RegCommand<&RegZone::SpeedButtonRegMinusClick>},
    CommandEntry{G::Press, "SpeedButtonRegKm", A::ValueDialog, false, kRegKm},
    CommandEntry{G::Press, "SpeedButtonRegTable", A::RegTableDialog, false, kRegTable},
    CommandEntry{G::Press, "SpeedButtonRegBeep", A::Nothing, false,
                 &RegCommand<&RegZone::SpeedButtonRegBeepClick>},
};

}  // namespace

int DialogFieldCount(Asks asks) {
  // There is no default case, so a compiler that checks enum switches can point here when a new
  // Asks value is added.
  switch (asks) {
    case Asks::SsStartDialog:
      return 4;
    case Asks::TcDialog:
      return 3;
    case Asks::ValueDialog:
      return 1;
    case Asks::MapFactorDialog:
      return 2;
    case Asks::RegTableDialog:
      return 2;  // EditRegKm and EditRegAve, once a row
    // A yes/cancel question has no fields to type into, so it gives 0 just as a command without a
    // dialog does.
    case Asks::Nothing:
    case Asks::YesCancel:
      break;
  }
  return 0;
}

std::span<const CommandEntry> CommandTable() {
  // The span refers to the table itself, which lasts for the whole program, so callers may keep
  // it.
  return kTable;
}

const CommandEntry* FindCommand(Gesture what, std::string_view control) {
  for (const CommandEntry& e : kTable) {
    // Gesture and name must both match: PanelSSsta is found for DblClick but not for Press. The
    // first match wins, so a second row with the same pair would not be reached. The loop variable
    // is a reference because the address returned has to be that of the table's own entry.
    if (e.What == what && e.Control == control) return &e;
  }
  // Null is the normal answer for a control wired elsewhere, such as "Save", so callers must test
  // for it.
  return nullptr;
}

}  // namespace ordax
