/*
 * Turns an object about its own vertical axis at a speed that does not depend on the frame rate.
 */
#include "game/powerups/rotate_tor.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

void RotateTor::reflect(engine::TypeBuilder<RotateTor>& type) {
    type.field("TorRotationSpeed", &RotateTor::TorRotationSpeed);
}

void RotateTor1::reflect(engine::TypeBuilder<RotateTor1>& type) { type.inherit<RotateTor>(); }

void RotateTor::update() {
    const engine::Quaternion turn =
        engine::Quaternion::angleAxis(TorRotationSpeed * world().time().deltaTime(), {0, -1, 0});
    engine::Transform& t = transform();
    // At speed 90 and a 0.02 s frame each pass adds 1.8 degrees, 3.6 in all.
    for (int i = 0; i < 2; ++i) t.setLocalRotation(t.localRotation() * turn);
}

}  // namespace game
