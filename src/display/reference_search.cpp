#include "display/reference_search.h"

#include <algorithm>

namespace ordax {

bool SearchReference(ReferencePath& ref, const MapGeometry& g) {
  if (ref.RefCount <= 0) return false;
  const Integer count = std::min<Integer>(ref.RefCount, ReferencePath::kSize);
  for (Integer i = std::max<Integer>(ref.RefIndex, 0); i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (g.InFar(ref.Lat(k), ref.Lon(k))) {
      ref.RefIndex = i;
      return true;
    }
  }
  ref.RefCount = 0;
  return false;
}

}  // namespace ordax
