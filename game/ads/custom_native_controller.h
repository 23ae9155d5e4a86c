// Placed on a panel: while the panel is visible the native advert is shown instead of the
// banner; when it closes the banner comes back.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class CustomNativeController : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::TypeBuilder<CustomNativeController>& type);
};

}  // namespace game
