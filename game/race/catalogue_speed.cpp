/*
 * Both speed functions go through catalogueEntry and differ in the field they read. The pointer it
 * returns leads into the store's own list, so they read it at once and do not keep it.
 */
#include "game/race/catalogue_speed.h"

#include "game/data/store/player_data_controller.h"

namespace game {

const SCPlayerDataContainer* catalogueEntry(VehicleType type) {
    PlayerDataController* store = PlayerDataController::Instance.get();
    if (!store || !store->playerData || !store->playerData->PlayersList) return nullptr;
    auto index = formIndex(type);
    const auto& list = *store->playerData->PlayersList;
    // In a list of 8 entries, index 7 is the last accepted and 8 is refused.
    if (!index || *index >= list.size()) return nullptr;
    return &list[*index];
}

float playerSpeedOf(VehicleType type, float fallback) {
    const SCPlayerDataContainer* entry = catalogueEntry(type);
    return entry ? entry->Speed : fallback;
}

float rivalSpeedOf(VehicleType type, float fallback) {
    const SCPlayerDataContainer* entry = catalogueEntry(type);
    return entry ? entry->Aispeed : fallback;
}

}  // namespace game
