/*
 * Notes where the top panels start, hides the advert backdrops on request and converts banner
 * sizes to pixels. Panels are optional: one that is not assigned is skipped.
 */
#include "game/ads/bg_manager.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/device_info.h"

namespace game {

void BgManager::reflect(engine::TypeBuilder<BgManager>& type) {
    type.field("rectTransformTop", &BgManager::rectTransformTop)
        .field("rectTransformTopRight", &BgManager::rectTransformTopRight)
        .field("rectTransformBottomLeftNative", &BgManager::rectTransformBottomLeftNative)
        .field("widthMargin", &BgManager::widthMargin)
        .field("heightMargin", &BgManager::heightMargin)
        .field("widthMarginNative", &BgManager::widthMarginNative)
        .field("heightMarginNative", &BgManager::heightMarginNative)
        .operation("HideBg", &BgManager::HideBg)
        .operation("HideNativeBg", &BgManager::HideNativeBg);
}

void BgManager::awake() {
    instance = this;
    world().dontDestroyOnLoad(gameObject());
    // A panel that is not assigned leaves its recorded position at 0.
    if (engine::UiRect* top = rectTransformTop.get()) initialAnchorPosTopX = top->anchoredPosition.x;
    if (engine::UiRect* topRight = rectTransformTopRight.get())
        initialAnchorPosTopRightX = topRight->anchoredPosition.x;
}

void BgManager::HideBg() {
    // Switches off the panel's whole game object, children included; nothing in this class
    // switches it on again.
    if (engine::UiRect* top = rectTransformTop.get()) top->gameObject().setActive(false);
    if (engine::UiRect* topRight = rectTransformTopRight.get()) topRight->gameObject().setActive(false);
}

void BgManager::HideNativeBg() {
    if (engine::UiRect* native = rectTransformBottomLeftNative.get()) native->gameObject().setActive(false);
}

int BgManager::bannerSizeToPixels(int size) {
    // nearbyint rounds halves to even in the default rounding mode.
    double steps = std::nearbyint(static_cast<double>(engine::screenDensity()) / 160.0);
    // Size 50 at 420 dpi: 420 / 160 is 2.625, rounded to 3 steps, giving 150 pixels. At 80 dpi or
    // below the steps round to 0, and so does the result.
    return static_cast<int>(size * steps);
}

}  // namespace game
