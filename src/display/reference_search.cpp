#include "display/reference_search.h"

#include <algorithm>

namespace ordax {

bool SearchReference(ReferencePath& ref, const MapGeometry& g) {
  if (ref.RefCount <= 0) return false;
  const auto count =
      static_cast<std::size_t>(std::min<Integer>(ref.RefCount, ReferencePath::kSize));
  std::size_t k = static_cast<std::size_t>(std::max<Integer>(ref.RefIndex, 0));
  while (k < count) {
    const std::size_t end = RunEnd(k, count);
    // A run wholly outside the far window holds no entry that is in it.
    if (!RunMeetsFar(ref, g, k)) {
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      if (g.InFar(ref.Lat(k), ref.Lon(k))) {
        ref.RefIndex = static_cast<Integer>(k);
        return true;
      }
    }
  }
  ref.RefCount = 0;
  return false;
}

}  // namespace ordax
