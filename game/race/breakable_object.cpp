#include "game/race/breakable_object.h"

#include <algorithm>

#include "engine/core/field_refusal.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/race/ai_controller.h"
#include "game/race/hazard_tally.h"
#include "game/race/player_controller.h"

namespace game {
namespace {
constexpr float kBlastForce = 10;
constexpr float kBlastLift = 60;
constexpr float kFireSlowdown = 100;
constexpr float kFireSlowsAbove = 200;
}  // namespace

void BreakableObject::reflect(engine::TypeBuilder<BreakableObject>& type) {
    type.field("Objectype", &BreakableObject::Objectype)
        .field("Rb_objects", &BreakableObject::Rb_objects)
        .field("IsFirehardles", &BreakableObject::IsFirehardles)
        .operation("changelayer", &BreakableObject::changelayer)
        .operation("Disable", &BreakableObject::Disable);
}

void BreakableObject::onFieldsLoaded() {
    const bool namesAForm =
        std::any_of(Objectype.begin(), Objectype.end(), [](VehicleType form) { return form != VehicleType::Defualt; });
    if (namesAForm) return;
    // A fire hurdle's flames only slow racers down; pieces that stand in the lane hold them.
    for (engine::Collider* piece : gameObject().getComponentsInChildren<engine::Collider>(true))
        if (!piece->isTrigger())
            throw engine::FieldRefusal("Objectype",
                                       "no racer form breaks this obstacle, so it would hold every racer in its lane "
                                       "for good: list a form from Airplan to Tank");
}

void BreakableObject::start() {
    Rb_objects.clear();
    // A fixed piece stays out of the simulation: its collider stands as a static one, which
    // blocks racers just the same and costs nothing while nobody is near.
    for (engine::Rigidbody* piece : gameObject().getComponentsInChildren<engine::Rigidbody>()) {
        piece->setKinematic(true);
        piece->setEnabled(false);
        Rb_objects.emplace_back(piece);
    }
}

bool BreakableObject::lists(VehicleType form) const {
    return std::find(Objectype.begin(), Objectype.end(), form) != Objectype.end();
}

void BreakableObject::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    auto* player = object.getComponent<PlayerController>();
    auto* rival = player ? nullptr : object.getComponent<AiController>();
    if (!player && !rival) return;
    const VehicleType form = player ? player->VehicleType : rival->VehicleType;
    if (IsFirehardles) burn(form, player ? player->speed : rival->speed, player != nullptr);
    // A put-out fire hurdle still breaks: its pieces go on flying while the object is off.
    if (!Rb_objects.empty() && lists(form)) breakApart(object.transform().forward());
}

void BreakableObject::burn(VehicleType form, float& speed, bool isPlayer) {
    if (isPlayer) ++HazardTally::totals().fireHurdlesPassed;
    if (lists(form)) gameObject().setActive(false);
    if (form != VehicleType::Firebrigade && speed > kFireSlowsAbove) speed -= kFireSlowdown;
}

void BreakableObject::breakApart(engine::Vector3 forward) {
    // One break per obstacle, even when two racers reach the trigger in the same step.
    if (broken_) return;
    broken_ = true;
    ++HazardTally::totals().obstaclesBroken;
    if (auto* trigger = gameObject().getComponent<engine::BoxCollider>()) trigger->setEnabled(false);
    // The blast centre is the racer's forward unit vector, a point by the world origin, with no
    // fall-off: every piece gets the same kick, lifted by the upward modifier.
    for (auto& handle : Rb_objects) {
        engine::Rigidbody* piece = handle.get();
        if (!piece) continue;
        piece->setKinematic(false);
        piece->setEnabled(true);
        piece->setAngularDrag(0);
        piece->addExplosionForce(kBlastForce, forward, 0, kBlastLift, engine::ForceMode::VelocityChange);
    }
    invoke("changelayer", 1);
}

void BreakableObject::changelayer() {
    for (auto& handle : Rb_objects)
        if (engine::Rigidbody* piece = handle.get()) retireAsDebris(*piece);
    invoke("Disable", 3);
}

void BreakableObject::Disable() {
    for (auto& handle : Rb_objects)
        if (engine::Rigidbody* piece = handle.get()) piece->gameObject().setActive(false);
}

}  // namespace game
