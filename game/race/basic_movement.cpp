/*
 * A bullet's life runs from onEnable, which books its timed return, to returnToPool, which ends it
 * at the first contact. In between, fixedUpdate resets its velocity every step, so it keeps its
 * pace whatever else acts on the body. The returned_ flag separates one flight from the next.
 */
#include "game/race/basic_movement.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_pool.h"
#include "game/race/ai_controller.h"
#include "game/race/hazard_tally.h"
#include "game/race/player_controller.h"

namespace game {
namespace {
constexpr float kSlowsAbove = 200;

bool armoured(VehicleType form) { return form == VehicleType::Tank || form == VehicleType::Policevan; }
}  // namespace

void BasicMovement::reflect(engine::TypeBuilder<BasicMovement>& type) { type.field("speed", &BasicMovement::speed); }

// The threshold keeps the result above zero: a car at 250 drops to 50, while one at exactly 200
// loses nothing.
float BasicMovement::playerSlowdown(VehicleType form, float speed) {
    if (armoured(form) || !(speed > kSlowsAbove)) return 0;
    return form == VehicleType::Car ? 200.0f : 150.0f;
}

float BasicMovement::rivalSlowdown(VehicleType form, float speed) {
    if (armoured(form) || !(speed > kSlowsAbove)) return 0;
    return form == VehicleType::Car ? 400.0f : 150.0f;
}

void BasicMovement::onEnable() {
    // The same object is used for many flights; with the flag left set, a reused bullet would
    // ignore its contacts.
    returned_ = false;
    if (engine::ObjectPool* pool = engine::ObjectPool::instance()) pool->giveBackAfter(gameObject(), kBulletLifetime);
}

void BasicMovement::start() { body_ = gameObject().getComponent<engine::Rigidbody>(); }

void BasicMovement::fixedUpdate() {
    // The speed is multiplied by the step, so 5000 at a 0.02 s step gives a velocity of 100 units
    // per second.
    if (body_) body_->setVelocity(transform().forward() * speed * world().time().deltaTime());
}

void BasicMovement::onTriggerEnter(engine::Collider& other) {
    // A bullet touching two colliders in one step would otherwise slow racers twice and be given
    // back twice.
    if (returned_) return;
    engine::GameObject& object = other.gameObject();
    if (auto* player = object.getComponent<PlayerController>()) {
        ++HazardTally::totals().playerBulletHits;
        player->speed -= playerSlowdown(player->VehicleType, player->speed);
    } else if (auto* rival = object.getComponent<AiController>()) {
        rival->speed -= rivalSlowdown(rival->VehicleType, rival->speed);
    }
    returnToPool();
}

void BasicMovement::returnToPool() {
    returned_ = true;
    if (engine::ObjectPool* pool = engine::ObjectPool::instance())
        pool->giveBack(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace game
