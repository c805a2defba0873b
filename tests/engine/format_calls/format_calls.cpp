// Calls of Format, one chosen by CALL. The good call must compile and every
// other must not, each stopped by the check its comment names.
#include <string>

#include "engine/text.h"

namespace ordax {

std::string Call(int hour, long double km, const std::string& name) {
#if CALL == 0
  return Format("%.2d %.3fkm %s", hour, km, name);
#elif CALL == 1  // FormatArgumentMissing
  return Format("%.2d %.3fkm %s", hour, km);
#elif CALL == 2  // FormatArgumentLeftOver
  return Format("%.2d %.3fkm", hour, km, name);
#elif CALL == 3  // FormatArgumentOfWrongKind
  return Format("%.2d %.3fkm %s", hour, km, hour);
#elif CALL == 4  // FormatConversionUnknown
  return Format("%.2d %.3fkm %x", hour, km, name);
#endif
}

}  // namespace ordax
