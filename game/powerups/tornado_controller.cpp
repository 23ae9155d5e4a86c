/*
 * Runs the tornado's show from its activation: enabling turns on the camera's object, fires the
 * animator's Start trigger and queues the end of the camera shot, which hides the camera but
 * leaves the tornado running.
 */
#include "game/powerups/tornado_controller.h"

#include "engine/core/game_object.h"

namespace game {
namespace {
constexpr float kCameraSeconds = 6;
}

void TornadoController::reflect(engine::TypeBuilder<TornadoController>& type) {
    type.field("animator", &TornadoController::animator)
        .field("PosTransform", &TornadoController::PosTransform)
        .field("tornadoCamera", &TornadoController::tornadoCamera)
        .operation("ResetCamera", &TornadoController::ResetCamera);
    type.delayedCalls({"ResetCamera"});
}

void TornadoController::onEnable() {
    if (engine::Camera* camera = tornadoCamera.get()) camera->gameObject().setActive(true);
    if (engine::Animator* a = animator.get()) a->SetTrigger("Start");
    invoke("ResetCamera", kCameraSeconds);
}

void TornadoController::ResetCamera() {
    if (engine::Camera* camera = tornadoCamera.get()) camera->gameObject().setActive(false);
}

void TornadoController::onDisable() {
    if (engine::Animator* a = animator.get())
        if (engine::GameObject* rest = PosTransform.get()) a->transform().setPosition(rest->transform().position());
    // A call left over from this activation would cut the next shot short: switched off at 4 s and
    // on again at 5 s, it would come 1 s into the new shot.
    cancelInvoke();
}

}  // namespace game
