#include "game/levels/look_at_camera.h"

#include "engine/core/game_object.h"

namespace game {

void LookAtCamera::reflect(engine::TypeBuilder<LookAtCamera>& type) { type.field("target", &LookAtCamera::target); }

void LookAtCamera::update() {
    engine::GameObject* facing = target.get();
    if (!facing) return;
    const engine::Vector3 at = facing->transform().position();
    engine::Transform& own = transform();
    if (!aimed_ || own.changeStamp() != aimedStamp_) {
        aimedFrom_ = own.position();  // moved (or never aimed): where it stands now
    } else if (at == aimedAt_) {
        return;
    }
    // Transform::lookAt, with this object's position known: turning it does not move it.
    const engine::Vector3 direction = at - aimedFrom_;
    if (direction.lengthSquared() >= 1e-12f)
        own.setRotation(engine::Quaternion::lookRotation(direction, engine::Vector3::up()));
    aimed_ = true;
    aimedAt_ = at;
    aimedStamp_ = own.changeStamp();
}

}  // namespace game
