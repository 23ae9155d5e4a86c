/*
 * Shows remove-ads as bought and answers pack presses with a notice. onEnable reads the saved
 * record each time the pop-up is enabled, so a purchase recorded while it is open shows at the
 * next enabling.
 */
#include "game/ui/store.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/race/m_constants.h"
#include "game/ui/save_record.h"

namespace game {

void Store::reflect(engine::TypeBuilder<Store>& type) {
    type.field("removeAdsButton", &Store::removeAdsButton)
        .field("goldAmount", &Store::goldAmount)
        .field("goldText", &Store::goldText)
        .field("pack1Price", &Store::pack1Price)
        .field("pack2Price", &Store::pack2Price)
        .field("packAdsPrice", &Store::packAdsPrice)
        .field("purchaseNotice", &Store::purchaseNotice)
        .operation("RemoveAds", &Store::RemoveAds)
        .operation("SetPricing", &Store::SetPricing)
        .operation("OnPackPressed", &Store::OnPackPressed);
}
void Store::awake() { instance = this; }

void Store::onEnable() {
    PlayerDataSerializeable* record = currentRecord();
    // Works one way only: without the flag the items keep their present state and nothing is
    // switched back on.
    if (!record || !record->isRemoveAds) return;
    if (engine::Button* button = removeAdsButton.get()) {
        button->interactable = false;
        for (engine::Transform* child : button->transform().children()) {
            child->gameObject().setActive(false);
            break;  // the first child only: the price badge
        }
    }
    if (engine::Label* price = packAdsPrice.get()) price->setEnabled(false);
}

void Store::RemoveAds() { MConstants::IsInternetConnection(); }

// The message is logged even when no notice label is bound. The text is set before the label is
// activated, so it appears with its wording in place.
void Store::OnPackPressed() {
    engine::Log::write(kNoPurchaseChannel);
    if (engine::Label* notice = purchaseNotice.get()) {
        notice->setText(kNoPurchaseChannel);
        notice->gameObject().setActive(true);
    }
}

}  // namespace game
