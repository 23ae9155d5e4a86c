#include "game/levels/look_at_camera.h"

#include "engine/core/game_object.h"

namespace game {

void LookAtCamera::reflect(engine::TypeBuilder<LookAtCamera>& type) { type.field("target", &LookAtCamera::target); }

void LookAtCamera::update() {
    if (engine::GameObject* facing = target.get()) transform().lookAt(facing->transform().position());
}

}  // namespace game
