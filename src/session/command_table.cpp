#include "session/command_table.h"

#include <array>
#include <optional>

#include "results/results_buttons.h"
#include "session/trip_session.h"
#include "stage/map_mark_commands.h"
#include "stage/map_range.h"
#include "stage/recce_commands.h"
#include "stage/reference_lookup.h"
#include "stage/rule_set.h"
#include "stage/ss_finish.h"
#include "stage/ss_start.h"
#include "stage/tc_command.h"

namespace ordax {

namespace {

// A command that asks through a keypad dialog: the first half fills the form
// under FixLock, the dialog is shown with no lock held while the tick and the
// receive thread go on, the second half takes the texts back.
template <auto Begin, auto End>
void KeypadCommand(TripSession& session, const CommandPrompts& prompts) {
  std::optional<KeypadForm> form = Begin(session.Stage());
  if (!form) return;
  prompts.Keypad.ShowModal(*form);
  End(session.Stage(), *form);
}

// A command that asks nothing, on the stage context.
template <auto Handler>
void StageCommand(TripSession& session, const CommandPrompts&) {
  Handler(session.Stage());
}

void ButtonSsDatClr(TripSession& session, const CommandPrompts& prompts) {
  const std::string& folder = session.FileFolders().DataFolder;
  // Without a data folder there is no results file to rewrite.
  if (folder.empty()) {
    if (prompts.Ask.AskYesCancel(kClearResultsQuestion)) session.Results().ClearResults();
    return;
  }
  ButtonSsDatClrClick(session.Results(), folder, prompts.Ask, session.Errors());
}

void PanelTrip0(TripSession& session, const CommandPrompts&) {
  TripPopup& popup = session.Popup();
  popup.PanelTrip0DblClick(popup.TimerRunning());
}

using G = Gesture;
using A = Asks;

constexpr auto kSsStart = &KeypadCommand<BeginSpeedButtonStaClick, EndSpeedButtonStaClick>;
constexpr auto kTc = &KeypadCommand<BeginSpeedButtonTcClick, EndSpeedButtonTcClick>;

// Controls that share a handler each have a row. Names as the window's.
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
    CommandEntry{G::Press, "SpeedButtonJrc", A::Nothing, false, &StageCommand<SpeedButtonJrcClick>},
    CommandEntry{G::Press, "SpeedButtonWrc", A::Nothing, false, &StageCommand<SpeedButtonWrcClick>},
    CommandEntry{G::Press, "SpeedButtonTrip1", A::Nothing, false,
                 &StageCommand<SpeedButtonTrip1Click>},
    CommandEntry{G::Press, "SpeedButtonTrip2", A::Nothing, false,
                 &StageCommand<SpeedButtonTrip2Click>},
    CommandEntry{G::DblClick, "Panel11", A::Nothing, false, &StageCommand<Panel11DblClick>},
    CommandEntry{G::DblClick, "PaintBoxSS", A::Nothing, false, &StageCommand<PaintBoxSSDblClick>},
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
    CommandEntry{G::DblClick, "Panel12", A::Nothing, false, &StageCommand<Panel11DblClick>},
    CommandEntry{G::DblClick, "PaintBoxRecc", A::Nothing, false, &StageCommand<PaintBoxSSDblClick>},
    CommandEntry{G::DblClick, "PanelTrip0", A::Nothing, false, &PanelTrip0},
    // Top bar
    CommandEntry{G::Press, "SpeedButtonW", A::Nothing, false, &StageCommand<SpeedButtonWClick>},
    CommandEntry{G::Press, "SpeedButtonZ", A::Nothing, false, &StageCommand<SpeedButtonZClick>},
    CommandEntry{G::Press, "SpeedButtonPlus", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonPlusClick(); }},
    CommandEntry{G::Press, "SpeedButtonNeutral", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonNeutralClick(); }},
    CommandEntry{G::Press, "SpeedButtonMinus", A::Nothing, false,
                 [](TripSession& s, const CommandPrompts&) { s.SpeedButtonMinusClick(); }},
    // Data page
    CommandEntry{G::Press, "ButtonSsDatClr", A::YesCancel, false, &ButtonSsDatClr},
};

}  // namespace

int DialogFieldCount(Asks asks) {
  switch (asks) {
    case Asks::SsStartDialog:
      return 4;
    case Asks::TcDialog:
      return 3;
    case Asks::ValueDialog:
      return 1;
    case Asks::MapFactorDialog:
      return 2;
    case Asks::Nothing:
    case Asks::YesCancel:
      break;
  }
  return 0;
}

std::span<const CommandEntry> CommandTable() {
  return kTable;
}

const CommandEntry* FindCommand(Gesture what, std::string_view control) {
  for (const CommandEntry& e : kTable) {
    if (e.What == what && e.Control == control) return &e;
  }
  return nullptr;
}

}  // namespace ordax
