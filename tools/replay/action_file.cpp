/*
 * Turns the text of an actions file into a checked, time-ordered list of actions, so that a
 * mistake is reported with its line before the list is handed over. Each line is first parsed by
 * itself; the pass over the whole file then adds what depends on earlier lines: the day, the
 * order, open dialogs and the page shown. Answers to a dialog are checked at once for press and
 * dblclick, but for a key only in the second pass, since the page decides what the key runs.
 * Parsing stops at the first error.
 */
#include "replay/action_file.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "commands/key_table.h"
#include "display/pages.h"
#include "engine/text.h"
#include "replay/nmea_input.h"
#include "replay/quoted_text.h"
#include "replay/replay_clock.h"
#include "results/results_table.h"

namespace ordax {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, as are the words cut from it, so that text must
// outlive them.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Cuts the first blank-separated word off `rest`.
std::string_view NextWord(std::string_view& rest) {
  // Trimming first makes an empty word mean that nothing is left, which ends the loop in Words.
  rest = Trim(rest);
  std::size_t n = 0;
  while (n < rest.size() && !IsBlank(rest[n])) ++n;
  const std::string_view word = rest.substr(0, n);
  rest = Trim(rest.substr(n));
  return word;
}

bool TwoDigits(std::string_view t, int& out) {
  if (t.size() != 2 || t[0] < '0' || t[0] > '9' || t[1] < '0' || t[1] > '9') return false;
  out = (t[0] - '0') * 10 + (t[1] - '0');
  return true;
}

// HH:MM:SS with an optional fraction of one to three digits.
bool ParseClock(std::string_view t, int64_t& ms) {
  // The length test comes first because it guards the fixed positions read after it.
  if (t.size() < 8 || t[2] != ':' || t[5] != ':') return false;
  int h = 0, m = 0, s = 0;
  if (!TwoDigits(t.substr(0, 2), h) || !TwoDigits(t.substr(3, 2), m) ||
      !TwoDigits(t.substr(6, 2), s) || h > 23 || m > 59 || s > 59) {
    return false;
  }
  int frac = 0;
  if (t.size() > 8) {
    const std::string_view digits = t.substr(9);
    // A point with no digit after it is refused, as is a fourth digit.
    if (t[8] != '.' || digits.empty() || digits.size() > 3) return false;
    int scale = 100;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      // The first digit counts hundreds of milliseconds, so .5 gives 500, .05 gives 50 and .123
      // gives 123.
      frac += (c - '0') * scale;
      scale /= 10;
    }
  }
  // 01:02:03.5 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 500 = 3723500. The largest result is
  // 86399999, one below a full day.
  ms = ((h * 60LL + m) * 60 + s) * 1000 + frac;
  return true;
}

// A decimal number as the number reader takes it, and nothing else: the reader
// itself turns a typing error into 0, which an actions file must not hide.
bool IsNumber(std::string_view t) {
  Extended ignored = 0;
  return ReadDecimal(t, ignored);
}

bool ValidValue(const StateField& field, std::string_view text) {
  // The field holds a pointer to a member of RallyState, and the member's type picks the check:
  // any text will do for a string, while a floating-point field needs a readable number.
  return std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(std::declval<RallyState&>().*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return true;
        } else if constexpr (std::is_floating_point_v<T>) {
          return IsNumber(text);
        } else {
          // Whole numbers and booleans: the setter checks digits and range.
          RallyState scratch;
          return SetFieldFromText(scratch, field, text);
        }
      },
      field.Member);
}

// All blank-separated words of `rest`.
std::vector<std::string> Words(std::string_view rest) {
  std::vector<std::string> out;
  // Copies each word, so the list does not depend on the line staying alive.
  for (std::string_view w = NextWord(rest); !w.empty(); w = NextWord(rest)) out.emplace_back(w);
  return out;
}

// A key as "[Ctrl+][Alt+][Shift+]KEY": a letter, a digit, Enter, Space, Plus
// (the main keyboard's plus key), Minus, KeypadPlus or KeypadMinus, in
// virtual-key codes.
bool ParseKeyName(std::string_view name, int& code, KeyModifiers& mods, std::string& error) {
  mods = 0;
  std::string_view rest = name;
  // Takes one modifier off the front per round, in whatever order they come. Ctrl+Shift+a leaves
  // both bits set and "a" as the key.
  for (;;) {
    const std::size_t plus = rest.find('+');
    // A plus sign at the very start has no modifier before it; the text then fails the key names
    // below.
    if (plus == std::string_view::npos || plus == 0) break;
    const std::string_view mod = rest.substr(0, plus);
    KeyModifiers bit = 0;
    if (mod == "Ctrl") {
      bit = kModCtrl;
    } else if (mod == "Alt") {
      bit = kModAlt;
    } else if (mod == "Shift") {
      bit = kModShift;
    } else {
      // An unknown modifier stays in the text, plus sign included, so it matches no key name and
      // the error quotes the whole name.
      break;
    }
    if ((mods & bit) != 0) {
      error = "key: " + std::string(mod) + "+ twice in " + QuotedText(name);
      return false;
    }
    mods |= bit;
    rest = rest.substr(plus + 1);
  }
  if (rest.size() == 1 &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= '0' && rest[0] <= '9'))) {
    // Virtual-key codes of letters and digits equal their ASCII codes, with letters in upper case.
    code = rest[0];
  } else if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
    // Lower case names the same key and does not imply Shift: "a" gives 65, just as "A" does.
    code = rest[0] - 'a' + 'A';
  } else if (rest == "Enter") {
    code = vk::kReturn;
  } else if (rest == "Space") {
    code = vk::kSpace;
  } else if (rest == "Plus") {
    code = vk::kOemPlus;
  } else if (rest == "Minus") {
    code = vk::kOemMinus;
  } else if (rest == "KeypadPlus") {
    code = vk::kAdd;
  } else if (rest == "KeypadMinus") {
    code = vk::kSubtract;
  } else {
    error =
        "key wants [Ctrl+][Alt+][Shift+] and a letter, a digit, Enter, Space, Plus, Minus, "
        "KeypadPlus or KeypadMinus, got " +
        QuotedText(name);
    return false;
  }
  return true;
}

// Takes the answers of a handler that may ask `asks`: an optional first
// "wait=S", then the dialog's texts or the question's "yes"/"no".
bool TakeAnswers(Asks asks, std::string_view what, std::vector<std::string> words, Action& out,
                 std::string& error) {
  // Set before the answers are checked, so after a failure the action is partly filled and must
  // not be used.
  out.Dialog = asks;
  out.WaitMs = 0;
  std::size_t first = 0;
  if (!words.empty() && words[0].starts_with("wait=")) {
    const std::string_view seconds = std::string_view(words[0]).substr(5);
    if (!IsNumber(seconds) || seconds[0] == '-' || seconds[0] == '+' ||
        ReadNumber(seconds) > kSecondsPerDay) {
      error = "wait= wants seconds, at most a day, got " + QuotedText(seconds);
      return false;
    }
    // Rounded to whole milliseconds: wait=2.5 gives 2500.
    out.WaitMs = static_cast<int64_t>(std::llround(ReadNumber(seconds) * 1000));
    first = 1;
  }
  // Removes a leading wait=, so the checks below see just the answers.
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(first));
  if (asks == Asks::Nothing) {
    // The wait= word has been erased by now, so its presence has to be read from first.
    if (first != 0 || !words.empty()) {
      error = std::string(what) + " opens no dialog, so it takes no text, got " +
              QuotedText(first != 0 ? std::string("wait=") : words[0]);
      return false;
    }
    return true;
  }
  if (asks == Asks::YesCancel) {
    // A question needs exactly one answer; leaving it out is an error here, whereas a dialog with
    // fields may be given fewer texts than it has.
    if (words.size() != 1 || (words[0] != "yes" && words[0] != "no")) {
      error = std::string(what) + " asks a question: answer yes or no";
      return false;
    }
    out.Texts = std::move(words);
    return true;
  }
  if (asks == Asks::RegTableDialog) {
    // Rows as "km kmh" pairs, each added as "Add" adds it; "del" takes the last
    // row off.
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i] == "del") continue;
      if (words[i].starts_with("wait=")) {
        error = "wait= comes first, before the texts";
        return false;
      }
      if (i + 1 >= words.size() || words[i + 1] == "del") {
        error = std::string(what) + " takes its rows as km kmh pairs: " + QuotedText(words[i]) +
                " has no average";
        return false;
      }
      // Steps over the average just matched with this distance.
      ++i;
    }
    out.Texts = std::move(words);
    return true;
  }
  // Counts the texts meant for fields; the od= words are left out of the count because they go to
  // the calculator.
  int fields = 0;
  for (const std::string& w : words) {
    if (w.starts_with("wait=")) {
      error = "wait= comes first, before the texts";
      return false;
    }
    if (w.starts_with("od=")) {
      if (asks != Asks::MapFactorDialog) {
        error = std::string(what) + " has no K calculator for " + QuotedText(w);
        return false;
      }
      continue;
    }
    ++fields;
  }
  // Just the upper limit is tested, so texts may be missing at the end.
  if (fields > DialogFieldCount(asks)) {
    error = std::string(what) + " has " + std::to_string(DialogFieldCount(asks)) +
            " field(s), got " + std::to_string(fields) + " texts";
    return false;
  }
  out.Texts = std::move(words);
  return true;
}

}  // namespace

// Fills in what can be known from the line alone. The time returned is that of the day, and AtMs
// and Line are left for ParseActions to set. On failure the action may already be partly written.
bool ParseActionLine(std::string_view line, int64_t& msOfDay, Action& out, std::string& error) {
  std::string_view rest = line;
  const std::string_view time = NextWord(rest);
  if (!ParseClock(time, msOfDay)) {
    error = "bad time " + QuotedText(time) + " (want HH:MM:SS.sss)";
    return false;
  }
  const std::string_view command = NextWord(rest);
  // Works on what is left after the command word, so it may be called only once that word has been
  // cut off.
  auto noArgs = [&](Action::Kind kind) {
    if (!rest.empty()) {
      error = std::string(command) + " takes no argument, got " + QuotedText(rest);
      return false;
    }
    out.What = kind;
    return true;
  };
  if (command == "mark") return noArgs(Action::Kind::Mark);
  if (command == "map") return noArgs(Action::Kind::Map);
  if (command == "trip") return noArgs(Action::Kind::Trip);
  if (command == "ssfin") return noArgs(Action::Kind::SsFin);
  if (command == "reccfin") return noArgs(Action::Kind::ReccFin);
  if (command == "dir") {
    const std::string_view arg = NextWord(rest);
    out.What = Action::Kind::Direction;
    if (arg == "+") {
      out.Value = 1;
    } else if (arg == "N") {
      out.Value = 0;
    } else if (arg == "-") {
      out.Value = -1;
    } else {
      error = "dir wants +, N or -, got " + QuotedText(arg);
      return false;
    }
    if (!rest.empty()) {
      error = "dir takes one argument, got more: " + QuotedText(rest);
      return false;
    }
    return true;
  }
  // Shared by the switches: on is stored as 1, off as 0, and anything after that word is an error.
  auto onOff = [&](Action::Kind kind) {
    const std::string_view arg = NextWord(rest);
    out.What = kind;
    if (arg == "on") {
      out.Value = 1;
    } else if (arg == "off") {
      out.Value = 0;
    } else {
      error = std::string(command) + " wants on or off, got " + QuotedText(arg);
      return false;
    }
    if (!rest.empty()) {
      error = std::string(command) + " takes one argument, got more: " + QuotedText(rest);
      return false;
    }
    return true;
  };
  if (command == "simulate") return onOff(Action::Kind::Simulate);
  if (command == "headup") return onOff(Action::Kind::HeadUp);
  if (command == "show") return noArgs(Action::Kind::Show);
  if (command == "page") {
    const std::string_view arg = NextWord(rest);
    // The caption is turned into its page index here, so later steps compare numbers and not
    // names.
    const std::optional<int> index = PageIndexOfCaption(arg);
    if (!index) {
      error = "page wants Stg, Recc, GPS, Log, Data, Reg or Big, got " + QuotedText(arg);
      return false;
    }
    if (!rest.empty()) {
      error = "page takes one argument, got more: " + QuotedText(rest);
      return false;
    }
    out.What = Action::Kind::Page;
    out.Value = *index;
    return true;
  }
  if (command == "set") {
    // Everything after "=" is the value, blanks inside a text value included.
    const std::size_t eq = rest.find('=');
    // The first equals sign divides name from value, so in Field=a=b the value is a=b.
    if (eq == std::string_view::npos) {
      error = "set wants Field=value";
      return false;
    }
    const std::string_view name = Trim(rest.substr(0, eq));
    // Blanks at both ends of the value are dropped; those inside it stay.
    const std::string_view value = Trim(rest.substr(eq + 1));
    const StateField* field = FindField(name);
    if (field == nullptr) {
      error = "unknown field " + QuotedText(name);
      return false;
    }
    if (!ValidValue(*field, value)) {
      error = "bad value " + QuotedText(value) + " for " + field->Name;
      return false;
    }
    out.What = Action::Kind::Set;
    out.Field = field;
    // Keeps the checked value as text next to its field, not converted.
    out.Text = std::string(value);
    return true;
  }
  if (command == "press" || command == "dblclick") {
    const Gesture gesture = command == "press" ? Gesture::Press : Gesture::DblClick;
    const std::string_view control = NextWord(rest);
    // The gesture is part of the lookup, so a control known for one gesture is not thereby
    // accepted for the other.
    const CommandEntry* entry = FindCommand(gesture, control);
    if (entry == nullptr) {
      error = control.empty() ? std::string(command) + " wants a control"
                              : "no " + std::string(command) + " handler on " + QuotedText(control);
      return false;
    }
    out.What = gesture == Gesture::Press ? Action::Kind::Press : Action::Kind::DblClick;
    out.Control = std::string(control);
    // The row has to be cut off before the rest is split into answers, or it would be taken for
    // the first text.
    if (entry->TakesRow) {
      const std::string_view row = NextWord(rest);
      long long n = 0;
      // The row number is tested only after it has been read successfully. Row 0 is refused, and
      // the last row accepted is kRows - 1.
      if (!ReadInteger(row, n) || n < 1 || n >= ResultsTable::kRows) {
        error = std::string(control) + " wants a row from 1 to " +
                std::to_string(ResultsTable::kRows - 1) + ", got " + QuotedText(row);
        return false;
      }
      out.Row = static_cast<int>(n);
    }
    return TakeAnswers(entry->Dialog, control, Words(rest), out, error);
  }
  if (command == "key") {
    const std::string_view name = NextWord(rest);
    // Writes the code and modifiers straight into the action.
    if (!ParseKeyName(name, out.KeyCode, out.Mods, error)) return false;
    out.What = Action::Kind::Key;
    out.Control = std::string(name);
    // Checked against the page in ParseActions.
    out.Texts = Words(rest);
    return true;
  }
  error =
      command.empty() ? "missing command after the time" : "unknown command " + QuotedText(command);
  return false;
}

bool ParseActions(const std::vector<std::string>& lines, std::string_view fileName,
                  std::vector<Action>& out, std::string& error) {
  // Collected apart from the result, so the caller's list stays as it was if a line fails.
  std::vector<Action> actions;
  DayTimeline timeline;
  int page = kPageGps;
  int64_t openUntil = 0;  // a dialog kept open with wait= closes then
  int openLine = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    // The line is already trimmed, so an indented # also starts a comment. Skipped lines still
    // count in the line numbers, which come from the index.
    if (line.empty() || line[0] == '#') continue;
    const int lineNo = static_cast<int>(i + 1);
    // Puts file and line in front of the message and returns false, so a failing check can return
    // its result directly.
    auto fail = [&](const std::string& message) {
      error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + message;
      return false;
    };
    Action a;
    a.Line = lineNo;
    int64_t ms = 0;
    std::string message;
    if (!ParseActionLine(line, ms, a, message)) return fail(message);
    // Moves the time of day onto the timeline, whose day depends on the times before it, so lines
    // must be placed in file order. After 23:59:50 (86390000), 00:00:10 falls on the next day at
    // 86410000.
    a.AtMs = timeline.Place(ms);
    // Equal times are allowed and keep the order of the file. Times past the first day exceed
    // kMsPerDay, so the messages reduce them to a time of day.
    if (!actions.empty() && a.AtMs < actions.back().AtMs) {
      return fail("out of time order: " + ClockTextMs(ms) + " is before " +
                  ClockTextMs(actions.back().AtMs % kMsPerDay) + " on line " +
                  std::to_string(actions.back().Line));
    }
    // Line numbers start at 1, so 0 means no dialog has been held open yet. The end itself is
    // free: after wait=5 at 10:00:00, an action at 10:00:04.999 is refused and one at 10:00:05 is
    // accepted.
    if (openLine != 0 && a.AtMs < openUntil) {
      return fail(ClockTextMs(ms) + " is while the dialog of line " + std::to_string(openLine) +
                  " is open, until " + ClockTextMs(openUntil % kMsPerDay));
    }
    // Must come before the key lookup of later lines, which depends on the page selected by then.
    if (a.What == Action::Kind::Page) page = a.Value;
    if (a.What == Action::Kind::Key) {
      // What the key runs on the page shown then, and whether the texts fit it.
      std::vector<std::string> words = std::move(a.Texts);
      // Leaves the list empty after the move; TakeAnswers does not write it when no dialog is
      // opened.
      a.Texts.clear();
      const std::optional<KeyCommand> command = FormKeyDown(page, a.KeyCode, a.Mods);
      // A key that runs nothing on this page has no entry. It counts as opening no dialog, so it
      // is kept as an action but may not carry texts.
      const CommandEntry* entry = command ? FindCommand(command->Kind, command->Control) : nullptr;
      const std::string what =
          a.Control + " on the " + std::string(kPageCaptions[static_cast<std::size_t>(page)]) +
          " page" + (command ? " (" + std::string(command->Control) + ")" : "");
      if (!TakeAnswers(entry != nullptr ? entry->Dialog : Asks::Nothing, what, std::move(words), a,
                       message)) {
        return fail(message);
      }
    }
    // An action without a wait leaves the old limit in place; having passed the check above, it
    // lies at or after that limit already.
    if (a.WaitMs > 0) {
      openUntil = a.AtMs + a.WaitMs;
      openLine = lineNo;
    }
    // Moved out last, since the checks above still need its time and wait.
    actions.push_back(std::move(a));
  }
  out = std::move(actions);
  return true;
}

bool LoadActionFile(const std::string& path, std::vector<Action>& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadRawLines(path, lines, error)) return false;
  // The path doubles as the file name shown in error messages.
  return ParseActions(lines, path, out, error);
}

}  // namespace ordax
