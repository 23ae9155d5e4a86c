// Starting a menu routine that may end before its first wait (a star row with nothing to show,
// a payout of nothing). The runtime's startRoutine reads a freed record when a routine ends at
// once outside the frame loop, so such a routine is given one frame more at its end.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

engine::RoutineId startMenuRoutine(engine::Component& owner, engine::Routine routine);

}  // namespace game
