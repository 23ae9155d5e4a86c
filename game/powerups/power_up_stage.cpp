#include "game/powerups/power_up_stage.h"

#include "engine/core/game_object.h"
#include "game/powerups/colaps_controller.h"

namespace game {

void PowerUpStage::reflect(engine::TypeBuilder<PowerUpStage>& type) {
    type.field("faceTrack", &PowerUpStage::faceTrack);
}

void PowerUpStage::onEnable() {
    ColapsController* collapse = ColapsController::current();
    if (!collapse) return;
    const engine::Vector3 at = collapse->transform().position();
    // The track runs along z through x = 0: a building on the left faces +x, one on the right -x.
    const float facing = !faceTrack || at.x <= 0 ? 0.0f : 180.0f;
    transform().setPositionAndRotation(at, engine::Quaternion::euler({0, facing, 0}));
}

}  // namespace game
