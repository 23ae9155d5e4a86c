// The store pop-up. With adverts removed its remove-ads item is shown as bought. Its money
// packs have no purchase channel in this build: pressing one says so and grants nothing.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace game {

class Store : public engine::Component {
public:
    static inline engine::Handle<Store> instance;
    static constexpr const char* kNoPurchaseChannel = "Purchases are not available in this version";

    engine::Handle<engine::Button> removeAdsButton;
    int goldAmount = 0;  // kept for the designer; not used
    engine::Handle<engine::Label> goldText;
    engine::Handle<engine::Label> pack1Price;
    engine::Handle<engine::Label> pack2Price;
    engine::Handle<engine::Label> packAdsPrice;
    engine::Handle<engine::Label> purchaseNotice;  // where a pack press is answered

    void awake() override;
    void onEnable() override;

    // Asks for connectivity only; nothing is bought.
    void RemoveAds();
    void SetPricing() {}
    // A money pack's button: there is no purchase channel, so say so.
    void OnPackPressed();

    static void reflect(engine::TypeBuilder<Store>& type);
};

}  // namespace game
