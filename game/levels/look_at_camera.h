// Keeps its object's forward axis pointing at `target` (usually the chase camera) every frame.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class LookAtCamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;

    void update() override;

    static void reflect(engine::TypeBuilder<LookAtCamera>& type);
};

}  // namespace game
