/*
 * Adds the three level component types to the registry, each under a name equal to its class name.
 */
#include "game/levels/register_components.h"

#include "game/levels/level.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"

namespace game {

void registerLevelComponents(engine::TypeRegistry& types) {
    types.add<Level>("Level");
    types.add<LevelsManager>("LevelsManager");
    types.add<TrackLayout>("TrackLayout");
}

}  // namespace game
