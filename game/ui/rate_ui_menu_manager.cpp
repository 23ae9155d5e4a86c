/*
 * Moves the rating pop-up from its first panel to its second and closes it through the hub.
 * RateUSURL and NeverShoRateUS both close it and mark the rating as done, while closeRateUs alone
 * leaves the mark untouched.
 */
#include "game/ui/rate_ui_menu_manager.h"

#include "game/race/m_constants.h"
#include "game/shared/menu_hub.h"
#include "game/shared/shown.h"
#include "game/ui/address_opener.h"
#include "game/ui/save_record.h"

namespace game {
namespace {
// Sets the flag in memory only and does not save it here; without a record nothing is marked.
void markRatingDone() {
    if (PlayerDataSerializeable* record = currentRecord()) record->isRateUSDone = true;
}
}  // namespace

void RateUIMenuManager::reflect(engine::TypeBuilder<RateUIMenuManager>& type) {
    type.field("UI1", &RateUIMenuManager::UI1)
        .field("UI2", &RateUIMenuManager::UI2)
        .operation("enjoyingGame", &RateUIMenuManager::enjoyingGame)
        .operation("closeRateUs", &RateUIMenuManager::closeRateUs)
        .operation("RateUSURL", &RateUIMenuManager::RateUSURL)
        .operation("NeverShoRateUS", &RateUIMenuManager::NeverShoRateUS);
}
// Each showing starts again at UI1, whichever panel was up last.
void RateUIMenuManager::onEnable() {
    show(UI1, true);
    show(UI2, false);
}

void RateUIMenuManager::enjoyingGame() {
    show(UI1, false);
    show(UI2, true);
}

void RateUIMenuManager::closeRateUs() {
    if (MenuHub* hub = MenuHub::current()) hub->CloseSubMenu();
}

void RateUIMenuManager::RateUSURL() {
    closeRateUs();
    AddressOpener::open(MConstants::RATE_US);
    markRatingDone();
}

void RateUIMenuManager::NeverShoRateUS() {
    closeRateUs();
    markRatingDone();
}

}  // namespace game
