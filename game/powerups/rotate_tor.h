// Spinners of the tornado's visual parts: each frame the object turns about its own downward axis
// by TorRotationSpeed x frame time degrees, twice, so it spins at 2 x TorRotationSpeed degrees a
// second. RotateTor1 is the same spinner under a second name for a second part.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class RotateTor : public engine::Component {
public:
    float TorRotationSpeed = 0;

    void update() override;

    static void reflect(engine::TypeBuilder<RotateTor>& type);
};

class RotateTor1 : public RotateTor {
public:
    static void reflect(engine::TypeBuilder<RotateTor1>& type);
};

}  // namespace game
