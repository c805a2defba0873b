#include "engine/map_link.h"

#include <cstdlib>

#include "engine/text.h"
#include "platform/outside_text.h"

namespace ordax {

std::string MapBaseUrlFromEnvironment() {
  const char* env = std::getenv("ORDAX_MAP_BASE_URL");
  // A line break would split every log line with a map link.
  if (env != nullptr && *env != '\0' && !HoldsControlByte(env)) return env;
  return std::string(kDefaultMapBaseUrl);
}

void AppendMapLink(std::string& out, std::string_view base, Extended lat, Extended lon,
                   std::string_view label) {
  AppendFormat(out, "%s/maps?q=%.7f,%.7f+(%s)&hl=ja", base, lat, lon, label);
}

std::string CurPosUrl(const RallyData& s) {
  const RallyData::CurPosSource& pos = s.CurPos;
  std::string url;
  if (!pos.Set) return url;
  const LocalDateTime today = DecodeDateTime(pos.Now);
  // Four digits of year; a clock beyond them gives zeros.
  const int year = today.Year >= 0 && today.Year <= 9999 ? today.Year : 0;
  AppendMapLink(url, pos.Base, pos.Lat, pos.Lon,
                Format("%.4d/%.2d/%.2d %.2d:%.2d:%.2d", year, today.Month, today.Day, pos.Hour,
                       pos.Min, pos.Sec));
  return url;
}

}  // namespace ordax
