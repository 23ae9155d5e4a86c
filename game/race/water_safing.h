// A volume that pushes loose bodies upward, and widens a character's skin while space is held.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class WaterSafing : public engine::Component {
public:
    float power = 0;

    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<WaterSafing>& type);
};

}  // namespace game
