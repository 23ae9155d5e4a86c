// Draws the house-advert network's adverts with the ads object's own widgets: the banner strip
// at the bottom, the native panel, the full-screen interstitial (its close control appears
// once the network allows closing) and the rewarded video's countdown with its skip control.
// Each frame it shows what the network says is on screen.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/label.h"

namespace game {

class HouseAdverts : public engine::Component {
public:
    static inline engine::Handle<HouseAdverts> instance;

    engine::Handle<engine::GameObject> bannerStrip;
    engine::Handle<engine::GameObject> nativePanel;
    engine::Handle<engine::GameObject> interstitialPanel;
    engine::Handle<engine::GameObject> closeButton;
    engine::Handle<engine::Label> interstitialCountdown;
    engine::Handle<engine::GameObject> rewardedPanel;
    engine::Handle<engine::Label> rewardedCountdown;

    void awake() override;
    void update() override;

    // The player's controls.
    void CloseAdvert();
    void SkipVideo();
    void OpenBanner();

    // A full-screen advert covers the game (the player can reach nothing under it).
    bool fullScreenUp() const { return fullScreenUp_; }
    bool bannerUp() const { return bannerUp_; }

    static void reflect(engine::TypeBuilder<HouseAdverts>& type);

private:
    bool fullScreenUp_ = false;
    bool bannerUp_ = false;
};

}  // namespace game
