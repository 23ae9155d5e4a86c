/*
 * Copies the network's display state onto the widgets once a frame, keeping only two flags for
 * others to read. The player's controls go the other way, straight to the network, and the widgets
 * follow when update next reads the state. Without a network a default state is drawn.
 */
#include "game/ads/house_adverts.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "services/ads/ad_sdk.h"

namespace game {
namespace {
void showObject(const engine::Handle<engine::GameObject>& object, bool visible) {
    // Acts only on a difference, so the calls made every frame do not switch an object that is
    // already right.
    if (engine::GameObject* o = object.get(); o && o->activeSelf() != visible) o->setActive(visible);
}
void setText(const engine::Handle<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get(); l && l->text != text) l->setText(text);
}
// Rounds up, so the count reaches 0 only when the time is over: 5 seconds in total with 3.2 shown
// leaves 1.8 and reads 2. Time past the total is held at 0.
int secondsLeft(double total, double shown) { return static_cast<int>(std::ceil(std::max(0.0, total - shown))); }
}  // namespace

void HouseAdverts::reflect(engine::TypeBuilder<HouseAdverts>& type) {
    type.field("bannerStrip", &HouseAdverts::bannerStrip)
        .field("nativePanel", &HouseAdverts::nativePanel)
        .field("interstitialPanel", &HouseAdverts::interstitialPanel)
        .field("closeButton", &HouseAdverts::closeButton)
        .field("interstitialCountdown", &HouseAdverts::interstitialCountdown)
        .field("rewardedPanel", &HouseAdverts::rewardedPanel)
        .field("rewardedCountdown", &HouseAdverts::rewardedCountdown)
        .operation("CloseAdvert", &HouseAdverts::CloseAdvert)
        .operation("SkipVideo", &HouseAdverts::SkipVideo)
        .operation("OpenBanner", &HouseAdverts::OpenBanner);
}

void HouseAdverts::awake() { instance = this; }

void HouseAdverts::update() {
    adsdk::AdSdk* sdk = adsdk::AdSdk::current();
    adsdk::DisplayState state = sdk ? sdk->display() : adsdk::DisplayState{};
    const auto& screen = state.fullScreen;
    const bool interstitial = screen && screen->kind == adsdk::AdKind::Interstitial;
    const bool rewarded = screen && screen->kind == adsdk::AdKind::Rewarded;
    // Keeps the network's own answer: it stays true while a full-screen advert hides the strip
    // below.
    bannerUp_ = state.bannerVisible;
    fullScreenUp_ = interstitial || rewarded;
    showObject(bannerStrip, state.bannerVisible && !fullScreenUp_);
    showObject(nativePanel, state.nativeVisible && !fullScreenUp_);
    showObject(interstitialPanel, interstitial);
    showObject(rewardedPanel, rewarded);
    if (interstitial) {
        showObject(closeButton, screen->closable);
        // An interstitial can only come from a live network's state, so sdk is not null here.
        const double closableAfter = sdk->script().of(adsdk::AdKind::Interstitial).closableAfterSeconds;
        setText(interstitialCountdown,
                screen->closable
                    ? std::string("Thanks for watching")
                    : "You can close this in " + std::to_string(secondsLeft(closableAfter, screen->secondsShown)));
    }
    if (rewarded)
        setText(rewardedCountdown,
                "Reward in " + std::to_string(secondsLeft(screen->showSeconds, screen->secondsShown)));
}

void HouseAdverts::CloseAdvert() {
    if (adsdk::AdSdk* sdk = adsdk::AdSdk::current()) sdk->closeFullScreen();
}

void HouseAdverts::SkipVideo() {
    // The same request as CloseAdvert; what closing early means for the reward is not decided
    // here.
    if (adsdk::AdSdk* sdk = adsdk::AdSdk::current()) sdk->closeFullScreen();
}

void HouseAdverts::OpenBanner() {
    if (adsdk::AdSdk* sdk = adsdk::AdSdk::current()) sdk->clickBanner();
}

}  // namespace game
