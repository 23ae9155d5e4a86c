/*
 * Adds the save store's component types to the engine's type registry, each under a string that
 * repeats its class name.
 */
#include "game/data/store/register_components.h"

#include "game/data/store/player_data_catalogue.h"
#include "game/data/store/player_data_controller.h"

namespace game {

void registerStoreComponents(engine::TypeRegistry& types) {
    types.add<DataContainerPlayer>("DataContainerPlayer");
    types.add<PlayerData>("PlayerData");
    types.add<PlayerDataController>("PlayerDataController");
    types.add<PlayerEnvironmentDefaultData>("PlayerEnvironmentDefaultData");
}

}  // namespace game
