// A directional light: shines along its object's forward axis. The first enabled one on an
// active object lights the scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;

    static Light* main(World& world);
    static void reflect(TypeBuilder<Light>& type);
};

}  // namespace engine
