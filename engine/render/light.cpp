/*
 * Picks the scene's light by taking the first usable one the world lists, or null if there is
 * none.
 */
#include "engine/render/light.h"

#include "engine/core/world.h"

namespace engine {

Light* Light::main(World& world) {
    for (Light* light : world.componentsOfType<Light>())
        if (light->isActiveAndEnabled()) return light;
    return nullptr;
}

void Light::reflect(TypeBuilder<Light>& type) {
    type.field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace engine
