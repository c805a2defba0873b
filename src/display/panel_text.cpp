/*
 * Formats figures as panel captions; only TenMetreText cuts its value first, while KmText formats
 * the distance as given.
 */
#include "display/panel_text.h"

#include "engine/display_rules.h"
#include "engine/text.h"

namespace ordax {

std::string KmText(Extended km) {
  return Format("%.2f ", km);
}

std::string TenMetreText(Extended km) {
  return Format("%.2f ", TenMetreValue(km));
}

std::string SpeedText(Extended kmh) {
  return Format("%.1f ", kmh);
}

std::string HourMinuteText(long long hour, long long minute) {
  // Both parts get two digits: 7 and 5 give 07:05.
  return Format("%.2d:%.2d", hour, minute);
}

std::string MapKCaption(Extended mapK) {
  return Format("K=%.6f", mapK);
}

}  // namespace ordax
