#pragma once

// What the commands work on, owned by one test: the state with a
// connected receiver, a PC clock the test sets, the log, and a view holding the
// controls the refresh tick flashes, so that a command's feedback can be seen.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/ss_commands.h"
#include "display/flash_table.h"
#include "engine/state_fields.h"

namespace ordax::test {

struct ShownErrors final : MessageSink {
  void ShowError(std::string_view text) override { Shown.emplace_back(text); }
  std::vector<std::string> Shown;
};

class CommandRig {
 public:
  CommandRig() : flash(view) {
    AddRuleSetButtons(view);
    view.TakeChanged();
    State.GpsConnected = true;
  }

  // The clock of the last fix, local time.
  void At(int hour, int minute, int second) {
    State.GpsHour = static_cast<Word>(hour);
    State.GpsMin = static_cast<Word>(minute);
    State.GpsSec = static_cast<Word>(second);
    State.GpsTime = hour * 3600.0L + minute * 60.0L + second;
  }

  // Every scalar field's text, to tell whether a command changed anything.
  std::map<std::string, std::string> Fields() const {
    std::map<std::string, std::string> out;
    for (const StateField& f : ScalarFields()) out[f.Name] = FieldValueText(State, f);
    return out;
  }
  bool Visible(std::string_view control) const { return view.Get(control)->Visible; }

  RallyState State;
  EventLog Log{""};
  ManualClock PcClock{EncodeDateTime({2024, 5, 18, 10, 0, 0, 0}), -540};
  ViewSet view;
  FlashTable flash;
  DirectionButtons Buttons;
  std::unique_ptr<PathBuffers> Path = std::make_unique<PathBuffers>();
  std::unique_ptr<ReferencePath> Reference = std::make_unique<ReferencePath>();
  WayPoints Ways;
  ResultsTable Results;
  Folders Files;
  Settings WindowSettings;
  ShownErrors Errors;
  CommandContext Ctx{State,      Log,  PcClock, view,  Buttons,        *Path,
                     *Reference, Ways, Results, Files, WindowSettings, Errors};
};

}  // namespace ordax::test
