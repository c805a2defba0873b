#pragma once

#include "record/reference_path.h"

namespace ordax {

// Panel11 ("Stg") and Panel12 ("Recc"): forgets the loaded reference path, so
// the stage map draws none and the next load searches the path files again.
// Main thread, like every use of the reference path.
inline void Panel11DblClick(ReferencePath& ref) {
  ref.RefCount = 0;
  ref.RefIndex = 0;
}

}  // namespace ordax
