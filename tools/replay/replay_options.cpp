/*
 * Turns the command line into a ReplayOptions and fills in what it leaves open. ParseReplayArgs
 * checks each argument as it meets it, and the rules that join two options once all are read; it
 * hands the result over only when everything fits. ResolveDefaults must run after it, since it
 * looks only for a Date or Bias that is still empty, and it settles the date first because the
 * zone's offset depends on it. Error texts come back without the program's name, which the caller
 * puts in front.
 */
#include "replay/replay_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/time_zone_bias.h"
#include "replay/quoted_text.h"

namespace ordax {

namespace {

// RunReplay prints this on the output stream for --help and on the error stream after a usage
// error. It is a raw string, so its line breaks and spaces appear as typed. The limits and option
// names in it are plain text, not built from the constants and checks, so a change to an option,
// or to the receive path's line length, has to be made here as well.
constexpr std::string_view kUsage =
    R"(usage: ordax-replay [--bias MIN | --utc-offset +HH:MM] [--date YYYY-MM-DD] [--latency MS]
                    [--actions FILE] [--trace F1,F2,...] [--data DIR [--csv]]
                    [--tick [--panels]] [--map-png FILE] [--summary [--state]]
                    NMEA_FILE

Runs an NMEA file through the trip engine, headless, as the serial receive thread
would feed it, and prints the rally state and the event log at the end.

  NMEA_FILE       cut into lines as the car's receive path cuts the receiver's
                  bytes: "$" starts a line, CR ends it, LF is ignored, a line
                  longer than 32768 characters is dropped; so a sentence that
                  ends in LF alone is not taken, as the car would not take it.
                  Every line of a GNSS talker ("$GP", "$GN", "$GL", ...) goes to
                  the sentence processor; other lines, "#" comments among them,
                  are dropped. It is read as it runs, so a pipe or a device
                  serves as well
  --bias MIN      time-zone bias in minutes, UTC = local time + bias, e.g. -540
                  for UTC+9. Default: the setting ORDAX_UTC_OFFSET when set, else
                  this machine's time zone (TZ) on DATE, summer time included,
                  and then its changes of offset as the receiver's dates cross
                  them, as ordax-car follows them; the simulated PC clock follows
                  too. A bias given or set stays all the way
  --utc-offset OFFSET
                  the same as a bias, as +HH:MM or -HH:MM (at most 14:00): +09:00
                  is --bias -540
  --date DATE     the PC's local date when the file starts (default: today)
  --latency MS    the PC clock runs MS milliseconds behind each fix (default 0)
  --actions FILE  scripted commands, one a line (below)
  --data DIR      a data folder: the results table, marks and waypoints are read
                  from it before the first line, as at start-up; each finished
                  stage or recce path is stored into it as the display tick
                  stores it (path file, and the stage's results row); at the end
                  it gets what exit writes (marks, log file, day track file).
                  File names take their date and time from the simulated clock
  --csv           with --data: the CSV switch is on, so each stored path also
                  gets its CSV file
  --trace F1,...  after each RMC, print its local time "hh:mm:ss.sss" and the
                  named rally-state fields as Name=value
  --tick          the display refresh tick runs every 50 ms of the simulated PC
                  clock, from the first line's reading on, as the window runs it:
                  header, automatic stage start, the selected page's panels,
                  flashes and, with --data, the store of a finished path (which
                  then happens in the tick rather than after the line). Ticks
                  and actions run in time order; at equal times an action goes
                  first, then the tick, then the line. The page control starts
                  on the GPS page
  --panels        with --tick: at each action "show" and at the end, print
                  "--- panels hh:mm:ss.sss" and every control the tick writes,
                  one property a line: Name.Caption=text, Name.Color=RRGGBB (the
                  font colour), Name.Background=RRGGBB where one is set, and
                  Name.Visible=0 or 1
  --map-png FILE  at the end, draw the stage map of the page shown (PaintBoxRecc
                  on the Recc page, else PaintBoxSS) from the final state (with
                  the data folder's waypoints) into FILE as a PNG, north-up or
                  heading-up as PanelHeadUp stands; only in builds with Qt
  --summary       at the end, print "--- summary": the stage results, the last
                  stage's times, distances and averages, the liaison, the recce
                  and total trips, the marks and log entries, and the files the
                  run wrote into the data folder; instead of the state and log
  --state         with --summary: the state and log after the summary too

The PC clock is simulated: at each RMC or GGA it reads DATE at the local time
of the line's time field (UTC minus the bias, wrapped within the day, cut to
milliseconds, as the sentence processor converts it) plus the latency; other
lines leave it where it was, and before the first such line it reads 00:00:00 of
DATE. The date moves on by one day whenever the local time steps back by more
than 12 hours. The link counts as connected from the first line on.

Actions file: lines "HH:MM:SS[.sss] COMMAND [ARGS]" in local time, in time order;
blank lines and lines starting "#" are allowed. A time more than 12 hours before
the previous action's is on the next day. Commands:
  mark, map, trip, ssfin, reccfin   the button's request, stamped with the time
  dir +, dir N, dir -               the count-direction buttons
  simulate on, simulate off         the Simulate check box
  set Field=value                   any scalar rally-state field, e.g.
                                    set SsPhase=2, set SsStartTime=36000
  page Stg|Recc|GPS|Log|Data|Reg|Big selects a page, leaving the old one first
                                    (the Log page's take-over of the memo)
  headup on|off                     PanelHeadUp lowered (heading-up) or raised
  show                              with --panels, prints the controls now
  press CONTROL [TEXT...]           with --tick: a touch on a button, e.g.
                                    press SpeedButtonSta 1010 5.60 3.25 20;
                                    a button in its flash (hidden) is not
                                    reached
  dblclick CONTROL [ROW] [TEXT...]  with --tick: a double click on a panel;
                                    StringGridSs takes the row, 1 to 50
  key [Ctrl+][Alt+][Shift+]KEY [TEXT...]
                                    with --tick: FormKeyDown on the page shown;
                                    KEY is a letter, a digit, Enter, Space,
                                    Plus or Minus (the main keyboard's),
                                    KeypadPlus or KeypadMinus
Where the handler opens a keypad dialog, the TEXTs are what is left in its
fields when it closes, in its focus order (TOKBottomDlgSsSta: start, SS dist,
TC dist, target minutes; TOKBottomDlgTc: start, dist, target minutes;
TOKBottomDlg: the value): "=" keeps the text proposed, '' is an empty field, and
missing TEXTs keep the proposed ones. For the map factor, od=X types X into
EditOD and presses "=" before the factor is read. For "Clr" the TEXT is yes or
no. The average table (press SpeedButtonRegTable) takes its rows as km kmh
pairs, each added as its "Add" button adds it, and "del" takes the last row
off; a refused row prints "--- message TIME TEXT" (so does any entry refused
with a message), a zone's beep "--- beep TIME". A first TEXT wait=S keeps the dialog open for S seconds of the simulated
clock while lines and ticks go on; no action may come before it closes. A TEXT
that does not fit the dialog, an unknown control or key is a bad action line.
Each action is carried out just before the first sentence whose clock reading is
at or after its time, with the clock reading exactly that time. Actions that the
clock never reaches are not carried out; each is named on stderr.

Output: the panels printed at the end (with --panels), the summary (with
--summary), then, unless --summary is given without --state, every scalar
rally-state field as Name=value, one a line, then PathCount,
RecentPosCount, MarkRingCount, DayTrackCount and RefCount (the points of the
reference path loaded), then "--- log" and the event log
from the top. Trace lines, if any, come before it.

Exit status: 0 after a run; 2 for a usage error, a file that cannot be read, a
bad action line or a data folder that does not exist, in which case nothing is
run; 1 when a data file or the map image could not be written during or after
the run, or the NMEA file failed to read on (each such error is named on stderr,
and the other files are still written).
)";

// Reads a whole number that must fill the text completely. from_chars accepts a minus but no plus,
// so a leading plus is taken off first: "+540" reads as 540. An empty text or a lone "+" is
// refused.
bool ReadInt(std::string_view t, long long& out) {
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty() || t[0] == '+') return false;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), out);
  // ec catches text without digits and numbers too large for long long; ptr catches what follows
  // the digits, as in "12x", where parsing stops at the x without an error.
  return res.ec == std::errc() && res.ptr == t.data() + t.size();
}

bool ParseDate(std::string_view t, Timestamp& out) {
  // The fixed length and the two dashes pin where the parts stand, so the substr calls below stay
  // inside the text.
  if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
  long long y = 0, m = 0, d = 0;
  if (!ReadInt(t.substr(0, 4), y) || !ReadInt(t.substr(5, 2), m) || !ReadInt(t.substr(8, 2), d)) {
    return false;
  }
  // A coarse check that keeps the numbers small enough for the int casts; 31 is allowed for each
  // month here, and the round trip below sorts out the short ones.
  if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  const Timestamp date = EncodeDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  // 2023-02-30 encodes as 2023-03-02; only a real date comes back unchanged.
  const LocalDateTime back = DecodeDateTime(date);
  if (back.Year != y || back.Month != m || back.Day != d) return false;
  out = date;
  return true;
}

}  // namespace

std::string_view ReplayUsage() {
  return kUsage;
}

ParseOutcome ParseReplayArgs(std::span<const std::string_view> args, ReplayOptions& out,
                             std::string& error) {
  // Everything is gathered in a copy, so on Help or Error the caller's options stay as they were.
  ReplayOptions o;
  bool haveFile = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // A lone "-" and an empty argument are shorter than two characters and so count as the file
    // name. After "--" every argument does, which lets a file name start with a dash.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (haveFile) {
        error = "more than one NMEA file: " + std::string(arg);
        return ParseOutcome::Error;
      }
      o.NmeaFile = std::string(arg);
      haveFile = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help wins over whatever follows it, but a wrong argument before it has already returned
    // Error.
    if (arg == "--help" || arg == "-h") return ParseOutcome::Help;
    // --name value or --name=value
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Split at the first "=" only, so a value may hold more of them: "--actions=a=b.txt" names the
    // file a=b.txt.
    if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // Fetches the option's value from behind the "=" or from the next argument; in the second case
    // it moves i on, so the loop does not read the value again as an option or a file. The next
    // argument is taken even when it starts with a dash, which "--bias -540" needs. An inline
    // value may be empty, as in "--date=", and is left for the option's own check to judge.
    auto value = [&](std::string_view& v) {
      if (inlineValue) {
        v = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = std::string(name) + " wants a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string_view v;
    if (name == "--bias" || name == "--utc-offset") {
      if (!value(v)) return ParseOutcome::Error;
      // Both options fill o.Bias, so one test refuses the pair as well as either given twice. The
      // other options with values do not mind a repeat: the last one counts.
      if (o.Bias) {
        error = "give one of --bias and --utc-offset, once";
        return ParseOutcome::Error;
      }
      if (name == "--utc-offset") {
        o.Bias = ParseUtcOffset(v);
        if (!o.Bias) {
          error = "--utc-offset wants +HH:MM or -HH:MM up to 14:00, got " + QuotedText(v);
          return ParseOutcome::Error;
        }
        continue;
      }
      long long bias = 0;
      // 1439 is 24 * 60 - 1, so the bias stays under a full day either way. That is wider than the
      // 14:00 which --utc-offset allows.
      if (!ReadInt(v, bias) || bias < -1439 || bias > 1439) {
        error = "--bias wants whole minutes from -1439 to 1439, got " + QuotedText(v);
        return ParseOutcome::Error;
      }
      o.Bias = static_cast<Integer>(bias);
    } else if (name == "--date") {
      if (!value(v)) return ParseOutcome::Error;
      Timestamp date = 0;
      if (!ParseDate(v, date)) {
        error = "--date wants a date YYYY-MM-DD, got " + QuotedText(v);
        return ParseOutcome::Error;
      }
      o.Date = date;
    } else if (name == "--latency") {
      if (!value(v)) return ParseOutcome::Error;
      long long ms = 0;
      // One hour at most, which also makes the cast to int below fit.
      if (!ReadInt(v, ms) || ms < 0 || ms > 3600000) {
        error = "--latency wants milliseconds from 0 to 3600000, got " + QuotedText(v);
        return ParseOutcome::Error;
      }
      o.LatencyMs = static_cast<int>(ms);
    } else if (name == "--actions") {
      if (!value(v)) return ParseOutcome::Error;
      if (v.empty()) {
        error = "--actions wants a file name";
        return ParseOutcome::Error;
      }
      o.ActionsFile = std::string(v);
    } else if (name == "--data") {
      if (!value(v)) return ParseOutcome::Error;
      if (v.empty()) {
        error = "--data wants a folder";
        return ParseOutcome::Error;
      }
      o.DataFolder = std::string(v);
    } else if (name == "--csv") {
      // Refused rather than ignored, since "--csv=no" would otherwise switch the CSV files on.
      if (inlineValue) {
        error = "--csv takes no value";
        return ParseOutcome::Error;
      }
      o.Csv = true;
    } else if (name == "--tick" || name == "--panels" || name == "--summary" || name == "--state") {
      if (inlineValue) {
        error = std::string(name) + " takes no value";
        return ParseOutcome::Error;
      }
      (name == "--tick"      ? o.Tick
       : name == "--panels"  ? o.Panels
       : name == "--summary" ? o.Summary
                             : o.State) = true;
    } else if (name == "--map-png") {
      if (!value(v)) return ParseOutcome::Error;
      // Refused at parsing, before any file is opened. RunReplay compiles its drawing step only
      // with ORDAX_REPLAY_MAP_PNG, so without this test such a build could run to the end and say
      // nothing of the missing image.
      if (!kReplayHasMapPng) {
        error = "--map-png: this ordax-replay was built without Qt, so it cannot draw the map";
        return ParseOutcome::Error;
      }
      if (v.empty()) {
        error = "--map-png wants a file name";
        return ParseOutcome::Error;
      }
      o.MapPng = std::string(v);
    } else if (name == "--trace") {
      if (!value(v)) return ParseOutcome::Error;
      // A second --trace replaces the first list instead of adding to it.
      o.Trace.clear();
      std::size_t start = 0;
      // Walks the list from comma to comma: for "A,B" the first round takes A and sets start to 2,
      // the second finds no comma, takes B and stops. An empty piece, as after the comma in "A,",
      // is looked up like a name.
      for (;;) {
        const std::size_t comma = v.find(',', start);
        const std::string_view field = v.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const StateField* f = FindField(field);
        if (f == nullptr) {
          error = "--trace: unknown field " + QuotedText(field);
          return ParseOutcome::Error;
        }
        // The pointer is kept, not a copy, so the field FindField returned must live as long as
        // the trace is used. The order given is the order stored, and a name given twice is stored
        // twice.
        o.Trace.push_back(f);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    } else {
      error = "unknown option " + std::string(arg);
      return ParseOutcome::Error;
    }
  }
  // The checks on what is missing wait until all arguments are read, so options may come in any
  // order: "--csv --data DIR" is as good as "--data DIR --csv".
  if (!haveFile) {
    error = "no NMEA file given";
    return ParseOutcome::Error;
  }
  if (o.Csv && o.DataFolder.empty()) {
    error = "--csv needs --data DIR, the folder the CSV files go to";
    return ParseOutcome::Error;
  }
  if (o.Panels && !o.Tick) {
    error = "--panels needs --tick, which writes the panels";
    return ParseOutcome::Error;
  }
  // Without --summary the state is printed in any case, so --state alone would change nothing.
  if (o.State && !o.Summary) {
    error = "--state goes with --summary; without it the state is printed anyway";
    return ParseOutcome::Error;
  }
  out = std::move(o);
  return ParseOutcome::Run;
}

// The bias comes from the first source that has one: the command line, then the setting, then the
// PC's time zone. FollowZone is set only in the last case, so the caller hooks up later changes of
// offset just for a bias that came from the zone.
bool ResolveDefaults(ReplayOptions& options, Clock& pcClock, const char* utcOffsetSetting,
                     std::string& error) {
  // DateOf leaves out the time of day, as the start date stands for 00:00 of that day.
  if (!options.Date) options.Date = DateOf(pcClock.Now());
  if (options.Bias) return true;
  options.Bias = UtcOffsetSetting(utcOffsetSetting, error);
  // A bad setting is told by the error text and not by the result, so error must be empty on
  // entry. It is after ParseReplayArgs returned Run, because that path never writes to it.
  if (!error.empty()) return false;
  if (options.Bias) return true;
  // The offset in force at noon of the date: changes of offset fall at night.
  const double noon = std::floor(*options.Date - 25569) * kSecondsPerDay + kSecondsPerDay / 2;
  // Casting a double that is not finite or does not fit in 64 bits is undefined, so such a value
  // becomes 0 instead. For a date numbered 25570, noon is 1 * 86400 + 43200 = 129600 seconds.
  const std::int64_t local = std::isfinite(noon) && std::fabs(noon) < 1e15
                                 ? static_cast<std::int64_t>(noon)
                                 : static_cast<std::int64_t>(0);
  // TimeZoneBiasAt wants UTC seconds, but noon is known only in local time. The first call takes
  // the local value for UTC, which gives a bias close to the right one; adding it, as UTC = local
  // + bias, gives the true moment for the second call. At UTC+9 near is -540, so 32400 seconds
  // come off and the second call asks about 03:00 UTC, which is noon there. 60LL keeps the product
  // in 64 bits.
  const int near = pcClock.TimeZoneBiasAt(local);
  options.Bias = static_cast<Integer>(pcClock.TimeZoneBiasAt(local + near * 60LL));
  options.FollowZone = true;
  return true;
}

}  // namespace ordax
