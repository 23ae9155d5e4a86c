#include "game/ui/loading.h"

#include <cmath>
#include <string>

#include "engine/ui/image_fill_tween.h"

namespace game {

std::string percentText(float fill) {
    // The fill is kept to 0..1 by the image, so the product is a small number.
    return std::to_string(static_cast<long>(std::nearbyint(fill * 100))) + "%";
}

void Loading::reflect(engine::TypeBuilder<Loading>& type) {
    type.field("fillBar", &Loading::fillBar).field("percent", &Loading::percent);
}
void Loading::onEnable() {
    engine::Image* bar = fillBar.get();
    if (!bar) return;
    bar->setFillAmount(0);
    engine::ImageFillTween::start(*bar, 1, kFillSeconds);
}

void Loading::update() {
    engine::Image* bar = fillBar.get();
    engine::Label* label = percent.get();
    if (bar && label) label->setText(percentText(bar->fillAmount()));
}

}  // namespace game
