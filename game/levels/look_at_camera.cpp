#include "game/levels/look_at_camera.h"

#include "engine/core/game_object.h"

namespace game {

void LookAtCamera::reflect(engine::TypeBuilder<LookAtCamera>& type) { type.field("target", &LookAtCamera::target); }

void LookAtCamera::update() {
    engine::GameObject* facing = target.get();
    if (!facing) return;
    const engine::Vector3 at = facing->transform().position();
    engine::Transform& own = transform();
    if (aimed_ && own.changeStamp() == aimedStamp_ && at == aimedAt_) return;
    own.lookAt(at);
    aimed_ = true;
    aimedAt_ = at;
    aimedStamp_ = own.changeStamp();
}

}  // namespace game
