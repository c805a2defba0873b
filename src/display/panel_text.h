#pragma once

#include <string>

#include "engine/types.h"

namespace ordax {

// Texts the panels of several pages share. Right-aligned panels end in a blank.

// "%.2f " of a distance in km: the panels of the official distances.
std::string KmText(Extended km);
// "%.2f " of the ten-metre display value of a distance in km.
std::string TenMetreText(Extended km);
// "%.1f " of a speed in km/h.
std::string SpeedText(Extended kmh);
// "%.2d:%.2d" of an hour and a minute.
std::string HourMinuteText(long long hour, long long minute);
// "K=%.6f": LabelMapK and LabelMapK2, the map factor.
std::string MapKCaption(Extended mapK);

}  // namespace ordax
