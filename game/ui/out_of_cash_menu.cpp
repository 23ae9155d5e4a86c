/*
 * Takes a shared reference to the store's save record each time the menu is enabled; without a
 * store, the reference from an earlier opening stays.
 */
#include "game/ui/out_of_cash_menu.h"

#include "game/data/store/player_data_controller.h"

namespace game {

void OutOfCashMenu::reflect(engine::TypeBuilder<OutOfCashMenu>& type) {
    type.field("totalCoins", &OutOfCashMenu::totalCoins)
        .field("requiredCoins", &OutOfCashMenu::requiredCoins)
        .field("LevelSelection", &OutOfCashMenu::LevelSelection);
}
void OutOfCashMenu::onEnable() {
    if (PlayerDataController* store = PlayerDataController::Instance.get()) record_ = store->playerData;
}

}  // namespace game
