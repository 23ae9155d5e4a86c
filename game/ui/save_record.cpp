#include "game/ui/save_record.h"

#include "engine/core/log.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_controller.h"

namespace game {

PlayerDataSerializeable* currentRecord() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    return store ? store->playerData.get() : nullptr;
}

bool saveCurrentRecord() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    if (!store || !store->playerData) return false;
    // The store's own Save reports no result, so the file is written here the same way.
    if (auto error = saveSaveFile(store->saveFilePath(), *store->playerData)) {
        engine::Log::write("The save file could not be written: " + error->message);
        return false;
    }
    return true;
}

}  // namespace game
