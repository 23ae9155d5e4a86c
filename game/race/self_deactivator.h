// Switches its object off `timeToDecative` seconds after each activation, or hands it back to the
// object pool when `isDeactiveByPooling` is set.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class SelfDeactivator : public engine::Component {
public:
    float timeToDecative = 3;
    bool isDeactiveByPooling = false;

    void onEnable() override;
    void DeactiveSelf();

    static void reflect(engine::TypeBuilder<SelfDeactivator>& type);
};

}  // namespace game
