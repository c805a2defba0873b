#include "engine/time_zone_bias.h"

#include <cmath>
#include <cstring>

#include "engine/text.h"

namespace ordax {

namespace {

// Further than this between two fixes is a jump of the receiver's date, not a
// drive across a change of offset.
constexpr std::int64_t kLongestStep = 2 * kSecondsPerDay;
// 1970-01-01 as a Timestamp.
constexpr double kUnixEpochDay = 25569;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int Digits(std::string_view t, std::size_t at, std::size_t n) {
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) v = v * 10 + (t[i] - '0');
  return v;
}

bool AllDigits(std::string_view t) {
  for (const char c : t) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// A start typed as a time of day is moved by `minutes` within the day, its
// seconds kept (a regularity zone started at once has them); one that names no
// time of day (10:75) is left as typed, as the clock never shows it.
void MoveStart(Extended& time, Integer& hour, Integer& minute, Integer minutes) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return;
  Integer m = (hour * 60 + minute + minutes) % kMinutesPerDay;
  if (m < 0) m += kMinutesPerDay;
  hour = m / 60;
  minute = m % 60;
  Extended t = time + 60.0L * minutes;
  while (t < 0) t += kSecondsPerDay;
  while (t >= kSecondsPerDay) t -= kSecondsPerDay;
  time = t;
}

}  // namespace

std::optional<Integer> ParseUtcOffset(std::string_view text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':' ||
      !AllDigits(text.substr(1, 2)) || !AllDigits(text.substr(4, 2))) {
    return std::nullopt;
  }
  const int hours = Digits(text, 1, 2);
  const int minutes = Digits(text, 4, 2);
  const int offset = hours * 60 + minutes;
  if (minutes > 59 || offset > 14 * 60) return std::nullopt;
  return static_cast<Integer>(text[0] == '+' ? -offset : offset);
}

std::string UtcOffsetText(Integer bias) {
  const long long offset = -static_cast<long long>(bias);
  const long long size = offset < 0 ? -offset : offset;
  std::string text = offset < 0 ? "-" : "+";
  AppendFormat(text, "%d", size / 60);
  if (size % 60 != 0) AppendFormat(text, ":%.2d", size % 60);
  return text.size() <= 5 ? "UTC" + text : text;
}

std::optional<Integer> UtcOffsetSetting(const char* value, std::string& problem) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  const std::optional<Integer> bias = ParseUtcOffset(value);
  if (!bias) {
    problem =
        "ORDAX_UTC_OFFSET is not an offset +HH:MM or -HH:MM up to 14:00, so the time zone's "
        "offset is used";
  }
  return bias;
}

std::optional<std::int64_t> RmcUtcSeconds(std::string_view timeField, std::string_view dateField) {
  // "hhmmss", or that with a point and up to three digits.
  if (timeField.size() < 6 || timeField.size() > 10 || !AllDigits(timeField.substr(0, 6)) ||
      (timeField.size() > 6 && (timeField[6] != '.' || !AllDigits(timeField.substr(7))))) {
    return std::nullopt;
  }
  if (dateField.size() != 6 || !AllDigits(dateField)) return std::nullopt;
  const int hour = Digits(timeField, 0, 2);
  const int minute = Digits(timeField, 2, 2);
  const int second = Digits(timeField, 4, 2);
  const int day = Digits(dateField, 0, 2);
  const int month = Digits(dateField, 2, 2);
  const int year = 2000 + Digits(dateField, 4, 2);
  // A leap second reads as 60.
  if (hour > 23 || minute > 59 || second > 60) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

void ApplyTimeZoneBias(const FixGuard& g, Integer bias) {
  RallyData& s = g.State();
  // Local time is UTC less the bias: it moves by the old bias less the new.
  const Integer minutes = s.TimeZoneBias - bias;
  if (minutes == 0) return;
  s.TimeZoneBias = bias;
  if (s.SsPhase == kSsArmed || s.SsPhase == kSsRunning)
    MoveStart(s.SsStartTime, s.SsStartHour, s.SsStartMin, minutes);
  if (s.RegPhase == kRegArmed || s.RegPhase == kRegRunning) {
    MoveStart(s.RegStartTime, s.RegStartHour, s.RegStartMin, minutes);
  }
  if (s.SsPhase == kSsLiaison || s.FiaRules) {
    MoveStart(s.TcStartTime, s.TcStartHour, s.TcStartMin, minutes);
    Extended due = s.TcDueTime + 60.0L * minutes;
    while (due < 0) due += kSecondsPerDay;
    while (due >= kSecondsPerDay) due -= kSecondsPerDay;
    s.TcDueTime = due;
    s.TcDueHour = static_cast<Integer>(TruncToInt(due / 3600));
    s.TcDueMin = static_cast<Integer>(TruncToInt((due - 3600.0L * s.TcDueHour) / 60));
  }
}

void TimeZoneFollower::Follow(const FixGuard& g, std::string_view timeField,
                              std::string_view dateField, bool valid, Clock& clock) {
  if (!valid || timeField.size() < 6 || dateField.size() != 6) return;
  // After each fix read, the anchor is in that fix's minute.
  std::uint32_t hhmm = 0;
  std::uint64_t date = 0;
  std::memcpy(&hhmm, timeField.data(), 4);
  std::memcpy(&date, dateField.data(), 6);
  if (hhmm == lastHhmm_ && date == lastDate_) return;
  const std::optional<std::int64_t> utc = RmcUtcSeconds(timeField, dateField);
  if (!utc) return;
  lastHhmm_ = hhmm;
  lastDate_ = date;
  if (!anchored_) {
    anchored_ = true;
    const double localSeconds = std::floor((clock.Now() - kUnixEpochDay) * kSecondsPerDay);
    // A PC clock beyond any date leaves the first fix to set the anchor.
    if (std::isfinite(localSeconds) && std::fabs(localSeconds) < 1e15) {
      anchorUtc_ = static_cast<std::int64_t>(localSeconds) + g.State().TimeZoneBias * 60LL;
    } else {
      anchorUtc_ = *utc;
    }
    anchorBias_ = static_cast<Integer>(clock.TimeZoneBiasAt(anchorUtc_));
  }
  auto minuteOf = [](std::int64_t t) { return t >= 0 ? t / 60 : (t - 59) / 60; };
  if (minuteOf(*utc) == minuteOf(anchorUtc_)) return;
  const Integer bias = static_cast<Integer>(clock.TimeZoneBiasAt(*utc));
  const std::int64_t step = *utc - anchorUtc_;
  if (step > 0 && step <= kLongestStep && bias != anchorBias_) ApplyTimeZoneBias(g, bias);
  anchorUtc_ = *utc;
  anchorBias_ = bias;
}

}  // namespace ordax
