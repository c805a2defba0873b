#include "engine/map_link.h"

#include <cstdlib>

#include "engine/text.h"

namespace ordax {

std::string MapBaseUrlFromEnvironment() {
  const char* env = std::getenv("ORDAX_MAP_BASE_URL");
  if (env != nullptr && *env != '\0') return env;
  return std::string(kDefaultMapBaseUrl);
}

void AppendMapLink(std::string& out, std::string_view base, Extended lat, Extended lon,
                   std::string_view label) {
  AppendFormat(out, "%s/maps?q=%.7f,%.7f+(%s)&hl=ja", base, lat, lon, label);
}

}  // namespace ordax
