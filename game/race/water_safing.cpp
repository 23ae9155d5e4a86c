/*
 * Acts on whatever stays inside the volume, choosing by tag: "Physical" bodies are pushed along
 * the volume's own up axis, and "Player" characters get a skin width that follows the space key.
 */
#include "game/race/water_safing.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/input_state.h"

namespace game {

void WaterSafing::reflect(engine::TypeBuilder<WaterSafing>& type) { type.field("power", &WaterSafing::power); }
void WaterSafing::onTriggerStay(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.compareTag("Physical")) {
        if (auto* body = object.getComponent<engine::Rigidbody>())
            body->addForce(transform().up() * power, engine::ForceMode::Force);
    }
    if (object.compareTag("Player")) {
        if (auto* character = object.getComponent<engine::CharacterController>())
            character->setSkinWidth(engine::Input::getKey(engine::Key::Space) ? 3.0f : 0.08f);
    }
}

void WaterSafing::onTriggerExit(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (!object.compareTag("Player")) return;
    // onTriggerStay stops running once the character is out, so leaving with space held would
    // otherwise keep the skin at 3.
    if (auto* character = object.getComponent<engine::CharacterController>()) character->setSkinWidth(0.08f);
}

}  // namespace game
