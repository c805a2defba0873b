#include "commands/reference_lookup.h"

#include "display/stage_map.h"

namespace ordax {

void LoadReferenceHere(CommandContext& ctx) {
  if (ctx.Files.DataFolder.empty()) return;
  PaintBoxSSDblClick(ctx.State, ctx.Reference, ctx.Files.DataFolder, ctx.Errors);
}

}  // namespace ordax
