#include "display/reference_search.h"

#include <algorithm>

namespace ordax {

bool SearchReference(ReferencePath& ref, const MapGeometry& g) {
  if (ref.RefCount <= 0) return false;
  const auto count = static_cast<Integer>(std::min<std::size_t>(
      {static_cast<std::size_t>(ref.RefCount), ref.RefLat.size(), ref.RefLon.size()}));
  for (Integer i = std::max<Integer>(ref.RefIndex, 0); i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (g.InFar(ref.RefLat[k], ref.RefLon[k])) {
      ref.RefIndex = i;
      return true;
    }
  }
  ref.RefCount = 0;
  return false;
}

}  // namespace ordax
