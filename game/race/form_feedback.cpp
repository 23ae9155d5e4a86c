/*
 * Drives the visual and sound cues of a racer's form. Enabling starts a pop that update() advances
 * through popScale(), and disabling puts scale, effects and pitch back. Collisions only record
 * what kind of section was touched last; update() combines that with the controller's state to
 * choose spray, dust or neither.
 */
#include "game/race/form_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/race/ai_controller.h"
#include "game/race/player_controller.h"
#include "game/race/vehicle_area_manger.h"

namespace game {

void FormFeedback::reflect(engine::TypeBuilder<FormFeedback>& type) {
    type.field("popped", &FormFeedback::popped)
        .field("popSeconds", &FormFeedback::popSeconds)
        .field("popFrom", &FormFeedback::popFrom)
        .field("changePuff", &FormFeedback::changePuff)
        .field("dust", &FormFeedback::dust)
        .field("splash", &FormFeedback::splash)
        .field("engineSound", &FormFeedback::engineSound)
        .field("wrongFormPitch", &FormFeedback::wrongFormPitch);
}

// The scale must be read here, before onEnable() shrinks the body, because all later scaling
// multiplies this value.
void FormFeedback::awake() {
    if (engine::GameObject* body = popped.get()) bodyScale_ = body->transform().localScale();
}

void FormFeedback::onEnable() {
    popAge_ = 0;
    if (engine::GameObject* body = popped.get()) body->transform().setLocalScale(bodyScale_ * popScale(0));
    if (engine::GameObject* puff = changePuff.get()) {
        puff->setActive(false);  // a burst still playing starts over
        puff->setActive(true);
    }
}

// A form switched off in mid-pop would otherwise keep a partial scale, and its effects and low
// pitch would still be set at the next enable.
void FormFeedback::onDisable() {
    if (engine::GameObject* body = popped.get()) body->transform().setLocalScale(bodyScale_);
    show(dust, false);
    show(splash, false);
    if (engine::AudioSource* sound = engineSound.get()) sound->pitch = 1;
}

float FormFeedback::popScale(float age) const {
    // Also keeps a zero popSeconds out of the division below.
    if (popSeconds <= 0 || age >= popSeconds) return 1;
    // Ease out with an overshoot: from popFrom past 1 and back to 1 at the end.
    constexpr float kOvershoot = 1.70158f;
    // u runs from -1 to 0. With popFrom 0.55, age 0 gives eased 0 and scale 0.55; halfway, u is
    // -0.5, eased about 1.088 and the scale about 1.04.
    float u = std::clamp(age / popSeconds, 0.0f, 1.0f) - 1;
    float eased = 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
    return popFrom + (1 - popFrom) * eased;
}

void FormFeedback::findRacer() const {
    const uint64_t version = world().structureVersion();
    if (racerFoundAt_ == version) return;
    player_ = gameObject().getComponent<PlayerController>();
    rival_ = player_ ? nullptr : gameObject().getComponent<AiController>();
    racerFoundAt_ = version;
}

bool FormFeedback::inWrongForm() const {
    findRacer();
    if (player_) return player_->Ismove && !player_->sameTrack();
    if (rival_) return rival_->Ismove && !rival_->sameTrack();
    return false;
}

void FormFeedback::update() {
    // The step that passes popSeconds still sets the scale, and popScale() then returns exactly 1,
    // so the body ends at its designed size.
    if (popAge_ < popSeconds) {
        popAge_ += world().time().deltaTime();
        if (engine::GameObject* body = popped.get()) body->transform().setLocalScale(bodyScale_ * popScale(popAge_));
    }
    bool wrong = inWrongForm();
    show(splash, wrong && onWetSection_);
    show(dust, wrong && !onWetSection_);
    if (engine::AudioSource* sound = engineSound.get()) sound->pitch = wrong ? wrongFormPitch : 1.0f;
}

void FormFeedback::onCollisionEnter(const engine::Collision& collision) {
    // Objects that are not sections leave the flag alone, so the last section touched keeps
    // deciding between spray and dust.
    auto* section = collision.gameObject ? collision.gameObject->getComponent<VehicleArea_Manger>() : nullptr;
    if (!section) return;
    const auto& forms = section->AreaType.get();
    onWetSection_ = section->isSnowTrack || std::find(forms.begin(), forms.end(), VehicleType::Boat) != forms.end();
}

void FormFeedback::show(const engine::Handle<engine::GameObject>& effect, bool on) {
    engine::GameObject* object = effect.get();
    // update() calls this every frame, so the object is switched only when its state differs.
    if (object && object->activeSelf() != on) object->setActive(on);
}

}  // namespace game
