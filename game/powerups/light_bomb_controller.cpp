/*
 * Plays a timed strike by queuing both of its steps when the component is enabled: one shows the
 * strike object, the later one hides it and switches the controller's own object off. Disabling
 * hides the strike and drops whatever is still queued, so the next activation starts its timing
 * afresh.
 */
#include "game/powerups/light_bomb_controller.h"

#include "engine/core/game_object.h"

namespace game {
namespace {
constexpr float kStrikeAfter = 1;
// Counted from enabling, like kStrikeAfter, and not from the strike itself, so the strike stays
// visible for 4 - 1 = 3 seconds.
constexpr float kLightningShotSeconds = 4;

void show(engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}
}  // namespace

void LightBombController::reflect(engine::TypeBuilder<LightBombController>& type) {
    type.field("LightningStrike", &LightBombController::LightningStrike)
        .operation("StrikeLight", &LightBombController::StrikeLight)
        .operation("ResetCamera", &LightBombController::ResetCamera);
    type.delayedCalls({"ResetCamera", "StrikeLight"});
}

void LightBombController::onEnable() {
    show(LightningStrike, false);
    invoke("StrikeLight", kStrikeAfter);
    invoke("ResetCamera", kLightningShotSeconds);
}

void LightBombController::StrikeLight() { show(LightningStrike, true); }

void LightBombController::ResetCamera() {
    show(LightningStrike, false);
    gameObject().setActive(false);
}

void LightBombController::onDisable() {
    show(LightningStrike, false);
    cancelInvoke();
}

}  // namespace game
