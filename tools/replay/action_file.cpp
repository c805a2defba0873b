#include "replay/action_file.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

#include "display/pages.h"
#include "engine/text.h"
#include "replay/nmea_input.h"
#include "replay/replay_clock.h"

namespace ordax {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Cuts the first blank-separated word off `rest`.
std::string_view NextWord(std::string_view& rest) {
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
  if (t.size() < 8 || t[2] != ':' || t[5] != ':') return false;
  int h = 0, m = 0, s = 0;
  if (!TwoDigits(t.substr(0, 2), h) || !TwoDigits(t.substr(3, 2), m) ||
      !TwoDigits(t.substr(6, 2), s) || h > 23 || m > 59 || s > 59) {
    return false;
  }
  int frac = 0;
  if (t.size() > 8) {
    const std::string_view digits = t.substr(9);
    if (t[8] != '.' || digits.empty() || digits.size() > 3) return false;
    int scale = 100;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      frac += (c - '0') * scale;
      scale /= 10;
    }
  }
  ms = ((h * 60LL + m) * 60 + s) * 1000 + frac;
  return true;
}

// A decimal number as the number reader takes it, and nothing else: the reader
// itself turns a typing error into 0, which an actions file must not hide.
bool IsNumber(std::string_view t) {
  t = Trim(t);
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  if (t.empty() || t[0] == '+' || t[0] == '-') return false;
  long double v = 0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  return res.ec == std::errc() && res.ptr == t.data() + t.size() && std::isfinite(v);
}

bool ValidValue(const StateField& field, std::string_view text) {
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

}  // namespace

bool ParseActionLine(std::string_view line, int64_t& msOfDay, Action& out, std::string& error) {
  std::string_view rest = line;
  const std::string_view time = NextWord(rest);
  if (!ParseClock(time, msOfDay)) {
    error = "bad time \"" + std::string(time) + "\" (want HH:MM:SS.sss)";
    return false;
  }
  const std::string_view command = NextWord(rest);
  auto noArgs = [&](Action::Kind kind) {
    if (!rest.empty()) {
      error = std::string(command) + " takes no argument, got \"" + std::string(rest) + "\"";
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
      error = "dir wants +, N or -, got \"" + std::string(arg) + "\"";
      return false;
    }
    if (!rest.empty()) {
      error = "dir takes one argument, got more: \"" + std::string(rest) + "\"";
      return false;
    }
    return true;
  }
  auto onOff = [&](Action::Kind kind) {
    const std::string_view arg = NextWord(rest);
    out.What = kind;
    if (arg == "on") {
      out.Value = 1;
    } else if (arg == "off") {
      out.Value = 0;
    } else {
      error = std::string(command) + " wants on or off, got \"" + std::string(arg) + "\"";
      return false;
    }
    if (!rest.empty()) {
      error = std::string(command) + " takes one argument, got more: \"" + std::string(rest) + "\"";
      return false;
    }
    return true;
  };
  if (command == "simulate") return onOff(Action::Kind::Simulate);
  if (command == "headup") return onOff(Action::Kind::HeadUp);
  if (command == "show") return noArgs(Action::Kind::Show);
  if (command == "page") {
    const std::string_view arg = NextWord(rest);
    const std::optional<int> index = PageIndexOfCaption(arg);
    if (!index) {
      error = "page wants Stg, Recc, GPS, Log or Data, got \"" + std::string(arg) + "\"";
      return false;
    }
    if (!rest.empty()) {
      error = "page takes one argument, got more: \"" + std::string(rest) + "\"";
      return false;
    }
    out.What = Action::Kind::Page;
    out.Value = *index;
    return true;
  }
  if (command == "set") {
    // Everything after "=" is the value, blanks inside a text value included.
    const std::size_t eq = rest.find('=');
    if (eq == std::string_view::npos) {
      error = "set wants Field=value";
      return false;
    }
    const std::string_view name = Trim(rest.substr(0, eq));
    const std::string_view value = Trim(rest.substr(eq + 1));
    const StateField* field = FindField(name);
    if (field == nullptr) {
      error = "unknown field \"" + std::string(name) + "\"";
      return false;
    }
    if (!ValidValue(*field, value)) {
      error = "bad value \"" + std::string(value) + "\" for " + field->Name;
      return false;
    }
    out.What = Action::Kind::Set;
    out.Field = field;
    out.Text = std::string(value);
    return true;
  }
  error = command.empty() ? "missing command after the time"
                          : "unknown command \"" + std::string(command) + "\"";
  return false;
}

bool ParseActions(const std::vector<std::string>& lines, std::string_view fileName,
                  std::vector<Action>& out, std::string& error) {
  std::vector<Action> actions;
  DayTimeline timeline;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = Trim(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    const int lineNo = static_cast<int>(i + 1);
    auto fail = [&](const std::string& message) {
      error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + message;
      return false;
    };
    Action a;
    a.Line = lineNo;
    int64_t ms = 0;
    std::string message;
    if (!ParseActionLine(line, ms, a, message)) return fail(message);
    a.AtMs = timeline.Place(ms);
    if (!actions.empty() && a.AtMs < actions.back().AtMs) {
      return fail("out of time order: " + ClockTextMs(ms) + " is before " +
                  ClockTextMs(actions.back().AtMs % kMsPerDay) + " on line " +
                  std::to_string(actions.back().Line));
    }
    actions.push_back(std::move(a));
  }
  out = std::move(actions);
  return true;
}

bool LoadActionFile(const std::string& path, std::vector<Action>& out, std::string& error) {
  std::vector<std::string> lines;
  if (!ReadRawLines(path, lines, error)) return false;
  return ParseActions(lines, path, out, error);
}

}  // namespace ordax
