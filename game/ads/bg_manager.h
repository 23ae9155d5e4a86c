// The backdrop panels behind adverts (top, top right, and bottom left behind the native
// advert), and the conversion of a banner size in density-independent pixels to screen pixels.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/ui_rect.h"

namespace game {

class BgManager : public engine::Component {
public:
    static inline engine::Handle<BgManager> instance;

    engine::Handle<engine::UiRect> rectTransformTop;
    engine::Handle<engine::UiRect> rectTransformTopRight;
    engine::Handle<engine::UiRect> rectTransformBottomLeftNative;
    float initialAnchorPosTopX = 0;
    float initialAnchorPosTopRightX = 0;
    int widthMargin = 50;
    int heightMargin = 20;
    int widthMarginNative = 50;
    int heightMarginNative = 10;

    void awake() override;

    void HideBg();
    void HideNativeBg();
    // `size` times the screen's density in steps of 160 dpi, the steps rounded to the nearest
    // whole number with halves to the even one (240 dpi counts 2, 400 dpi 2, 560 dpi 4).
    static int bannerSizeToPixels(int size);

    static void reflect(engine::TypeBuilder<BgManager>& type);
};

}  // namespace game
