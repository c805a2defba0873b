#pragma once

#include "stage/stage_context.h"

namespace ordax {

// Looks for a reference path that starts near the car, unless one is loaded:
// the position is read under FixLock, the files without it. A file that cannot
// be read is shown on ctx.Errors. Without a data folder there is nothing to
// look through. Main thread; never call it with FixLock held.
void LoadReferenceHere(StageContext& ctx);

// PaintBoxSSDblClick, on either stage map.
inline void PaintBoxSSDblClick(StageContext& ctx) {
  LoadReferenceHere(ctx);
}

// Panel11DblClick (Panel11 on Stg, Panel12 on Recc): forgets the reference
// path, so the next lookup searches the files again.
void Panel11DblClick(StageContext& ctx);

}  // namespace ordax
