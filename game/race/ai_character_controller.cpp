/*
 * Drives a shooter through two phases: firing pooled bullets at one racer, then falling over when
 * a racer touches its trigger. In the first phase update waits for nextFire, asks target() whom to
 * aim at and places a bullet at the muzzle. The hit ends that phase for good: onTriggerEnter frees
 * the limb bodies that awake had frozen, kicks one of them and starts a chain of delayed calls,
 * changelayer and then Disable.
 */
#include "game/race/ai_character_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/object_pool.h"
#include "game/race/ai_controller.h"
#include "game/race/debris.h"
#include "game/race/hazard_tally.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace game {
namespace {
constexpr float kRootMass = 0.5f;
constexpr float kKnockForce = 500;
constexpr float kKnockLift = 200;
}  // namespace

void AiCharacterController::reflect(engine::TypeBuilder<AiCharacterController>& type) {
    type.field("Rigidbodies", &AiCharacterController::Rigidbodies)
        .field("Origin", &AiCharacterController::Origin)
        .field("Minfirerate", &AiCharacterController::Minfirerate)
        .field("Maxfirrate", &AiCharacterController::Maxfirrate)
        .field("nextFire", &AiCharacterController::nextFire)
        .field("ishooting", &AiCharacterController::ishooting)
        .field("HitPoint", &AiCharacterController::HitPoint)
        .field("isplayerAi", &AiCharacterController::isplayerAi)
        .field("Islane1Ai", &AiCharacterController::Islane1Ai)
        .field("isLane2Ai", &AiCharacterController::isLane2Ai)
        .operation("changelayer", &AiCharacterController::changelayer)
        .operation("Disable", &AiCharacterController::Disable);
    type.delayedCalls({"Disable", "changelayer"});
}

void AiCharacterController::awake() {
    // A standing shooter's bodies stay out of the simulation until it is knocked over: its limbs
    // stand as static colliders and its capsule as a static trigger, which racers still meet.
    Rigidbodies.clear();
    // The list is rebuilt from the hierarchy on waking, so entries set in the scene do not
    // survive. It can include the root's own body, which the knock-over loop therefore has to
    // skip.
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>()) {
        body->setKinematic(true);
        body->setEnabled(false);
        Rigidbodies.emplace_back(body);
    }
    rootBody_ = gameObject().getComponent<engine::Rigidbody>();
    if (engine::Rigidbody* root = rootBody_.get()) {
        root->setMass(kRootMass);
        root->setKinematic(true);
    }
}

void AiCharacterController::start() {
    fireInterval_ = engine::Random::global().range(Minfirerate, Maxfirrate);
    // Replaces any value loaded from the scene. A shooter woken long after its start is already
    // due, so it fires on its next update instead of waiting one interval.
    nextFire = static_cast<float>(world().time().gameTime());
}

// The first flag that is set decides alone: if its racer is missing, the result is null and the
// later flags are not tried. With no flag set the shooter holds its fire.
engine::GameObject* AiCharacterController::target() const {
    if (isplayerAi) {
        PlayerController* player = MConstants::CurrentSelectedPlayer.get();
        return player ? &player->gameObject() : nullptr;
    }
    if (isLane2Ai) {
        AiController* rival = MConstants::Ai2.get();
        return rival ? &rival->gameObject() : nullptr;
    }
    if (Islane1Ai) {
        AiController* rival = MConstants::Ai1.get();
        return rival ? &rival->gameObject() : nullptr;
    }
    return nullptr;
}

void AiCharacterController::update() {
    if (!ishooting) return;
    const float now = static_cast<float>(world().time().gameTime());
    if (!(now > nextFire)) return;
    engine::GameObject* aimedAt = target();
    engine::GameObject* muzzle = Origin.get();
    // Returning here leaves nextFire untouched, so the shot stays due and is tried again each
    // frame until there is a target and a muzzle.
    if (!aimedAt || !muzzle) return;
    // Aim before the bullet is placed: it copies the muzzle's rotation and flies along its own
    // forward axis, so this sets its whole course.
    muzzle->transform().lookAt(aimedAt->transform().position());
    engine::ObjectPool* pool = engine::ObjectPool::instance();
    engine::GameObject* bullet = pool ? pool->take(kBulletTemplate) : nullptr;
    if (!bullet) return;  // none free: try again next frame
    bullet->transform().setPositionAndRotation(muzzle->transform().position(), muzzle->transform().rotation());
    // Counted from the actual shot, not from when it was due, so a delayed shot is not followed by
    // a burst. With an interval of 1.5 s, a shot at 10 s makes the next one due after 11.5 s.
    nextFire = now + fireInterval_;
}

void AiCharacterController::onTriggerEnter(engine::Collider& other) {
    if (knockedOver_) return;
    engine::GameObject& object = other.gameObject();
    auto* player = object.getComponent<PlayerController>();
    auto* rival = object.getComponent<AiController>();
    if (!player && !rival) return;
    // Set before anything else happens, so a second racer entering the trigger neither counts in
    // the tally nor kicks the limbs again.
    knockedOver_ = true;
    ++HazardTally::totals().shootersKnockedOver;

    if (engine::Rigidbody* root = rootBody_.get()) root->setKinematic(false);
    if (auto* capsule = gameObject().getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    // The limbs must be non-kinematic and back in the simulation before the kick below, since a
    // kinematic body does not respond to forces.
    for (auto& handle : Rigidbodies)
        if (engine::Rigidbody* body = handle.get(); body && body != rootBody_.get()) {
            body->setKinematic(false);
            body->setEnabled(true);
        }
    // The centre is the shooter's up unit vector, a point by the world origin, with no fall-off.
    if (engine::Rigidbody* limb = HitPoint.get())
        limb->addExplosionForce(kKnockForce, transform().up(), 0, kKnockLift, engine::ForceMode::Impulse);

    if (rival) rival->speed = rival->Backupspeed;
    if (player) player->speed = player->Backupspeed;
    ishooting = false;
    // Comes after the loop and its comparison with rootBody_. The limbs keep their own bodies and
    // go on falling without the root's.
    if (engine::Rigidbody* root = rootBody_.get()) world().destroy(*root);
    invoke("changelayer", 0.5f);
}

// Runs 0.5 s after the hit and queues the switch-off 1.5 s later, which makes 2 s in all. Handles
// whose body is gone by now, such as the destroyed root's, are skipped.
void AiCharacterController::changelayer() {
    invoke("Disable", 1.5f);
    for (auto& handle : Rigidbodies)
        if (engine::Rigidbody* body = handle.get()) retireAsDebris(*body);
}

void AiCharacterController::Disable() { gameObject().setActive(false); }

}  // namespace game
