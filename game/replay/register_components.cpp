/*
 * Adds GhostRacer to the given type registry under that name.
 */
#include "game/replay/register_components.h"

#include "game/replay/ghost_racer.h"

namespace game {

void registerReplayComponents(engine::TypeRegistry& types) { types.add<GhostRacer>("GhostRacer"); }

}  // namespace game
