#pragma once

#include <string>

#include "commands/command_context.h"
#include "engine/rally_state.h"
#include "record/reference_path.h"

namespace ordax {

// Map points, marks, trip legs, the map range and the reference path of the
// stage map.

// The Stg page's buttons that act at the moment of the press, and the two
// total-trip resets of both pages. Each returns whether it acted.

// SpeedButtonSsMapClick: with a receiver, a map point (the "Map" indicator).
bool SpeedButtonSsMapClick(CommandContext& ctx);
// SpeedButtonMarkClick: with a receiver, a mark; the button hides for its flash.
bool SpeedButtonMarkClick(CommandContext& ctx);
// SpeedButtonTrip1Click (SpeedButtonTrip1, SpeedButtonTrip12) and
// SpeedButtonTrip2Click (SpeedButtonTrip2, SpeedButtonTrip22): at any time.
bool SpeedButtonTrip1Click(CommandContext& ctx);
bool SpeedButtonTrip2Click(CommandContext& ctx);

// The map-point request of the Stg page, which the SS start, finish and TC
// commands issue too: press time and flag, and the "Map" indicator
// PanelSSMapEvent shown for its flash.
void RequestStgMapPoint(const FixGuard& g, CommandContext& ctx, Timestamp now);

// The same request from the Recc page, whose feedback is its own button
// SpeedButtonReccMap hidden for the flash.
void RequestReccMapPoint(const FixGuard& g, CommandContext& ctx, Timestamp now);

// A trip leg from the Recc page: the request, with SpeedButtonTrip hidden for
// its flash.
void RequestTripLeg(const FixGuard& g, CommandContext& ctx, Timestamp now);

// "w" and "z" (and the keys W and Z): StageMapScale one step wider (200 -> 500
// -> 1000) or narrower (1000 -> 500 -> 200). A range outside these three is
// left as it is, as are the ends.
void SpeedButtonWClick(const FixGuard& g);
void SpeedButtonZClick(const FixGuard& g);

// A double click on either map box: unless a reference path is loaded, loads
// the one that starts near the car from the data folder. A file that cannot be
// read is shown on `errors`. Takes FixLock for the car's position only, not
// while it reads the folder.
void PaintBoxSSDblClick(RallyState& state, ReferencePath& ref, const std::string& dataFolder,
                        MessageSink& errors);

// Looks for a reference path that starts near the car, unless one is loaded
// (PaintBoxSSDblClick, on the context). A file that cannot be read is shown on
// ctx.Errors. Without a data folder there is nothing to look through. Main
// thread; never call it with FixLock held, as it takes the lock.
void LoadReferenceHere(CommandContext& ctx);

// Panel11 ("Stg") and Panel12 ("Recc"): forgets the loaded reference path, so
// the stage map draws none and the next load searches the path files again.
// Main thread, like every use of the reference path.
inline void Panel11DblClick(ReferencePath& ref) {
  ref.RefCount = 0;
  ref.RefIndex = 0;
}

}  // namespace ordax
