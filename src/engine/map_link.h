#pragma once

#include <string>
#include <string_view>

#include "engine/rally_state.h"
#include "engine/types.h"

namespace ordax {

constexpr std::string_view kDefaultMapBaseUrl = "https://maps.google.com";

// Scheme and host of the web map service: ORDAX_MAP_BASE_URL when set, not
// empty and free of control bytes, else the default.
std::string MapBaseUrlFromEnvironment();

// Appends base + "/maps?q=LAT,LON+(LABEL)&hl=ja" with seven decimals; the label
// goes in as it stands, blanks included.
void AppendMapLink(std::string& out, std::string_view base, Extended lat, Extended lon,
                   std::string_view label);

// The link of the current position, labelled with the PC date and the local
// time of the latest $GPRMC ("yyyy/mm/dd hh:mm:ss"); empty before the first.
std::string CurPosUrl(const RallyData& s);

}  // namespace ordax
