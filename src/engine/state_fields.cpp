/*
 * Gives text access to single fields of the rally state through one table of names and member
 * pointers. A caller gets an entry from FindField or by walking ScalarFields, then hands it with a
 * state to FieldValueText or SetFieldFromText. Both visit the entry's member pointer and choose
 * the conversion from the field's type at compile time. They take a plain state reference and no
 * FixGuard, so keeping the receive thread out during the access is up to the caller.
 */
#include "engine/state_fields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/map_link.h"
#include "engine/text.h"

namespace ordax {

namespace {

// The member pointer selects the variant alternative of its field's type, and with it the
// conversions below, so a new field of a type the variant lists needs just a row here. The name is
// the lookup key and has to stay unique: FindField stops at the first match, and a second row of
// that name could be reached through ScalarFields alone.
const StateField kFields[] = {
    {"GpsHour", &RallyState::GpsHour},
    {"GpsMin", &RallyState::GpsMin},
    {"GpsSec", &RallyState::GpsSec},
    {"GpsSecFrac", &RallyState::GpsSecFrac},
    {"GpsTime", &RallyState::GpsTime},
    {"TimeZoneBias", &RallyState::TimeZoneBias},
    {"ClockSetRequest", &RallyState::ClockSetRequest},
    {"FixValid", &RallyState::FixValid},
    {"GpsLat", &RallyState::GpsLat},
    {"GpsLon", &RallyState::GpsLon},
    {"GpsNs", &RallyState::GpsNs},
    {"GpsEw", &RallyState::GpsEw},
    {"CurPosUrl", &RallyState::CurPos},
    {"GpsSpeed", &RallyState::GpsSpeed},
    {"GpsHeading", &RallyState::GpsHeading},
    {"GpsMode", &RallyState::GpsMode},
    {"GpsSats", &RallyState::GpsSats},
    {"GpsAlt", &RallyState::GpsAlt},
    {"GpsAltNew", &RallyState::GpsAltNew},
    {"GpsConnected", &RallyState::GpsConnected},
    {"GpsLinkLost", &RallyState::GpsLinkLost},
    {"FirstFix", &RallyState::FirstFix},
    {"NewFix", &RallyState::NewFix},
    {"FixTime", &RallyState::FixTime},
    {"PrevFixTime", &RallyState::PrevFixTime},
    {"FixLat", &RallyState::FixLat},
    {"FixLon", &RallyState::FixLon},
    {"PrevFixLat", &RallyState::PrevFixLat},
    {"PrevFixLon", &RallyState::PrevFixLon},
    {"StepDLat", &RallyState::StepDLat},
    {"StepDLon", &RallyState::StepDLon},
    {"StepDist", &RallyState::StepDist},
    {"EarthRadius", &RallyState::EarthRadius},
    {"RecentPosIndex", &RallyState::RecentPosIndex},
    {"RecentPosCount", &RallyState::RecentPosCount},
    {"CountDir", &RallyState::CountDir},
    {"Trip", &RallyState::Trip},
    {"Trip1", &RallyState::Trip1},
    {"Trip2", &RallyState::Trip2},
    {"TotalTrip1", &RallyState::TotalTrip1},
    {"TotalTrip2", &RallyState::TotalTrip2},
    {"MapTrip", &RallyState::MapTrip},
    {"MapTripStack", &RallyState::MapTripStack},
    {"MapTrgDist", &RallyState::MapTrgDist},
    {"MapK", &RallyState::MapK},
    {"ReccOn", &RallyState::ReccOn},
    {"ReccTrip", &RallyState::ReccTrip},
    {"FiaRules", &RallyState::FiaRules},
    {"SsPhase", &RallyState::SsPhase},
    {"SsStartTime", &RallyState::SsStartTime},
    {"SsStartHour", &RallyState::SsStartHour},
    {"SsStartMin", &RallyState::SsStartMin},
    {"SsStartLat", &RallyState::SsStartLat},
    {"SsStartLon", &RallyState::SsStartLon},
    {"SsTime", &RallyState::SsTime},
    {"SsFinTime", &RallyState::SsFinTime},
    {"SsFinLat", &RallyState::SsFinLat},
    {"SsFinLon", &RallyState::SsFinLon},
    {"SsDist", &RallyState::SsDist},
    {"SsTrip", &RallyState::SsTrip},
    {"SsAve", &RallyState::SsAve},
    {"SsMaxSpd", &RallyState::SsMaxSpd},
    {"SsMaxSpdTrip", &RallyState::SsMaxSpdTrip},
    {"SsMaxSpdTime", &RallyState::SsMaxSpdTime},
    {"SsMaxSpdLat", &RallyState::SsMaxSpdLat},
    {"SsMaxSpdLon", &RallyState::SsMaxSpdLon},
    {"SsPathFileName", &RallyState::SsPathFileName},
    {"TcStartTime", &RallyState::TcStartTime},
    {"TcStartHour", &RallyState::TcStartHour},
    {"TcStartMin", &RallyState::TcStartMin},
    {"TcTime", &RallyState::TcTime},
    {"TcTimeHour", &RallyState::TcTimeHour},
    {"TcTimeMin", &RallyState::TcTimeMin},
    {"TcDueTime", &RallyState::TcDueTime},
    {"TcDueHour", &RallyState::TcDueHour},
    {"TcDueMin", &RallyState::TcDueMin},
    {"TcElapsed", &RallyState::TcElapsed},
    {"TcDist", &RallyState::TcDist},
    {"TcTrip", &RallyState::TcTrip},
    {"TcTrgAve", &RallyState::TcTrgAve},
    {"MapLat", &RallyState::MapLat},
    {"MapLon", &RallyState::MapLon},
    {"MarkLat", &RallyState::MarkLat},
    {"MarkLon", &RallyState::MarkLon},
    {"MarkSsTrip", &RallyState::MarkSsTrip},
    {"MarkTcTrip", &RallyState::MarkTcTrip},
    {"MarkMapTrip", &RallyState::MarkMapTrip},
    {"SsFinRequest", &RallyState::SsFinRequest},
    {"SsFinPressTime", &RallyState::SsFinPressTime},
    {"MarkRequest", &RallyState::MarkRequest},
    {"MarkPressTime", &RallyState::MarkPressTime},
    {"MapRequest", &RallyState::MapRequest},
    {"MapPressTime", &RallyState::MapPressTime},
    {"TripRequest", &RallyState::TripRequest},
    {"TripPressTime", &RallyState::TripPressTime},
    {"ReccFinRequest", &RallyState::ReccFinRequest},
    {"ReccFinPressTime", &RallyState::ReccFinPressTime},
    {"SsPanelCount", &RallyState::SsPanelCount},
    {"TcPanelCount", &RallyState::TcPanelCount},
    {"MapPanelCount", &RallyState::MapPanelCount},
    {"MarkButtonCount", &RallyState::MarkButtonCount},
    {"TripButtonCount", &RallyState::TripButtonCount},
    {"ReccStaButtonCount", &RallyState::ReccStaButtonCount},
    {"ReccFinButtonCount", &RallyState::ReccFinButtonCount},
    {"PathCount", &RallyState::PathCount},
    {"PathSaveRequest", &RallyState::PathSaveRequest},
    {"PathKind", &RallyState::PathKind},
    {"StageMapScale", &RallyState::StageMapScale},
    {"CheckBoxTest", &RallyState::CheckBoxTest},
    {"RegPhase", &RallyState::RegPhase},
    {"RegStartTime", &RallyState::RegStartTime},
    {"RegStartHour", &RallyState::RegStartHour},
    {"RegStartMin", &RallyState::RegStartMin},
    {"RegTime", &RallyState::RegTime},
    {"RegTrip", &RallyState::RegTrip},
    {"RegIdeal", &RallyState::RegIdeal},
    {"RegDiff", &RallyState::RegDiff},
    {"RegNo", &RallyState::RegNo},
};

// Fifteen significant digits without trailing zeros, with an exponent from 1e15 up or below
// 0.0001: 50700 gives 50700, 1e15 gives 1e+15. std::to_chars ignores the locale, so the decimal
// point stays a point. Further digits are lost, so text set back may differ from the field in its
// last bits.
void AppendGeneral(std::string& out, long double v) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  // to_chars writes no terminator, hence the append up to res.ptr.
  if (res.ec == std::errc()) out.append(buf, res.ptr);
}

}  // namespace

std::span<const StateField> ScalarFields() {
  return kFields;
}

// Exact, case-sensitive comparison in a linear scan; null for an unknown name. The entry belongs
// to the static table, so the pointer stays valid and is not to be freed.
const StateField* FindField(std::string_view name) {
  for (const StateField& f : kFields) {
    if (name == f.Name) return &f;
  }
  return nullptr;
}

std::string FieldValueText(const RallyState& s, const StateField& f) {
  std::string out;
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(s.*member)>;
        const T& v = s.*member;
        // CurPos holds only the parts of the link, so the text is built on demand from the state
        // rather than from v.
        if constexpr (std::is_same_v<T, RallyData::CurPosSource>) {
          out = CurPosUrl(s);
        } else if constexpr (std::is_same_v<T, bool>) {
          out = v ? "1" : "0";
        } else if constexpr (std::is_same_v<T, std::string>) {
          out = v;
        } else {
          AppendGeneral(out, static_cast<long double>(v));
        }
      },
      f.Member);
  return out;
}

// Writes this one field and recomputes nothing that depends on it: a new TcStartHour leaves
// TcStartTime and the due time as they were until SetTcStart runs.
bool SetFieldFromText(RallyState& s, const StateField& f, std::string_view text) {
  bool ok = true;
  std::visit(
      [&](auto member) {
        using T = std::remove_cvref_t<decltype(s.*member)>;
        T& v = s.*member;
        if constexpr (std::is_same_v<T, RallyData::CurPosSource>) {
          // Built from the latest fix: there is nothing to set.
          ok = false;
        } else if constexpr (std::is_same_v<T, std::string>) {
          v = std::string(text);
        } else if constexpr (std::is_floating_point_v<T>) {
          // ReadNumber hands back a value and no failure, so this branch gives true for whatever
          // text comes in.
          v = static_cast<T>(ReadNumber(text));
        } else {
          long long n = 0;
          // bool lands here too, with limits 0 and 1, so 2 is refused instead of turning into
          // true. The range has to be tested before the cast, which could otherwise turn a number
          // that is too large into a wrong one that fits. The return leaves just the lambda; ok
          // carries the failure out.
          if (!ReadInteger(text, n) || n < static_cast<long long>(std::numeric_limits<T>::min()) ||
              n > static_cast<long long>(std::numeric_limits<T>::max())) {
            ok = false;
            return;
          }
          v = static_cast<T>(n);
        }
      },
      f.Member);
  return ok;
}

}  // namespace ordax
