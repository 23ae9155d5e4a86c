/*
 * Gives a body two sources of truth, chosen by record_. With a record and a system for the world,
 * calls on the simulated state go to the PhysicsWorld; otherwise the component's own fields or its
 * transform stand in where they can. onEnable and onDisable ask the PhysicsWorld to add or remove
 * the body, and record_ itself is only read here. Settings are stored in the component first and
 * then announced through changed(), so a body out of the world still keeps them.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
detail::PhysicsWorld* physicsOf(const Component& c) {
    PhysicsSystem* system = PhysicsSystem::of(c.world());
    return system ? &system->internals() : nullptr;
}
}  // namespace

void Rigidbody::changed() {
    // A body without a record needs no notice, since its fields already hold the new settings.
    if (record_)
        if (auto* physics = physicsOf(*this)) physics->bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    // The floor keeps the mass above zero because addForce divides by it: a mass of 0 or -5
    // becomes 0.000001.
    mass_ = std::max(mass, 1e-6f);
    changed();
}
void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}
void Rigidbody::setKinematic(bool kinematic) {
    // Setting the same value again returns without a notice, unlike setMass or setConstraints,
    // which announce every call.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    changed();
}
void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    changed();
}

Vector3 Rigidbody::velocity() const {
    // Testing record_ first spares a body out of the world the search through the list of systems.
    auto* physics = record_ ? physicsOf(*this) : nullptr;
    return physics ? physics->velocity(*record_) : velocity_;
}
void Rigidbody::setVelocity(Vector3 v) {
    if (auto* physics = record_ ? physicsOf(*this) : nullptr)
        physics->setVelocity(*record_, v);
    else
        velocity_ = v;
}
Vector3 Rigidbody::angularVelocity() const {
    auto* physics = record_ ? physicsOf(*this) : nullptr;
    return physics ? physics->angularVelocity(*record_) : angularVelocity_;
}
void Rigidbody::setAngularVelocity(Vector3 w) {
    if (auto* physics = record_ ? physicsOf(*this) : nullptr)
        physics->setAngularVelocity(*record_, w);
    else
        angularVelocity_ = w;
}

Vector3 Rigidbody::position() const {
    auto* physics = record_ ? physicsOf(*this) : nullptr;
    return physics ? physics->position(*record_) : transform().position();
}
Quaternion Rigidbody::rotation() const {
    auto* physics = record_ ? physicsOf(*this) : nullptr;
    return physics ? physics->rotation(*record_) : transform().rotation();
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (auto* physics = record_ ? physicsOf(*this) : nullptr) {
        physics->addForce(*record_, force, mode);
    } else if (!isKinematic_) {
        // An impulse of 10 on a mass of 2 adds 5 to the velocity, while a velocity change of 10
        // adds 10 whatever the mass. Force and Acceleration match neither branch and are dropped.
        if (mode == ForceMode::Impulse)
            velocity_ += force / mass_;
        else if (mode == ForceMode::VelocityChange)
            velocity_ += force;
    }
}
void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (auto* physics = record_ ? physicsOf(*this) : nullptr) physics->addTorque(*record_, torque, mode);
}
void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    // Without a simulation the point is not used: the push can change the linear velocity but adds
    // no spin.
    if (auto* physics = record_ ? physicsOf(*this) : nullptr)
        physics->addForceAtPosition(*record_, force, worldPoint, mode);
    else
        addForce(force, mode);
}

void Rigidbody::addExplosionForce(float force, Vector3 center, float radius, float upwardsModifier, ForceMode mode) {
    const Vector3 at = position();
    float falloff = 1;
    if (radius > 0) {
        const float distance = Vector3::distance(at, center);
        if (distance > radius) return;
        // With force 100, radius 10 and a distance of 4 the falloff is 0.6, so the push is 60. At
        // exactly the radius it is 0.
        falloff = 1 - distance / radius;
    }
    // Only the direction uses the lowered centre; the distance above is taken from the true one.
    // With the centre at the origin, a modifier of 3 and the body at (4, 0, 0), the direction is
    // (4, 3, 0) normalized, or (0.8, 0.6, 0).
    Vector3 direction = (at - (center - Vector3{0, upwardsModifier, 0})).normalized();
    // A body right on the lowered centre has no direction of its own, so it is thrown straight up.
    if (direction.lengthSquared() == 0) direction = Vector3::up();
    addForce(direction * (force * falloff), mode);
}

void Rigidbody::movePosition(Vector3 p) {
    if (!record_) {
        transform().setPosition(p);
        return;
    }
    // The record carries a pointer to its world, so no lookup by World is needed here.
    record_->world->movePosition(*record_, p);
}
void Rigidbody::moveRotation(Quaternion q) {
    if (!record_) {
        transform().setRotation(q);
        return;
    }
    record_->world->moveRotation(*record_, q.normalized());
}

bool Rigidbody::isSleeping() const {
    auto* physics = record_ ? physicsOf(*this) : nullptr;
    // A body out of the world reports false, the same as one that is awake.
    return physics && physics->isSleeping(*record_);
}
void Rigidbody::sleep() {
    if (auto* physics = record_ ? physicsOf(*this) : nullptr) physics->sleep(*record_);
}
void Rigidbody::wakeUp() {
    if (auto* physics = record_ ? physicsOf(*this) : nullptr) physics->wakeUp(*record_);
}

void Rigidbody::onEnable() {
    // With no system for this world yet, nothing happens; a PhysicsSystem made later collects the
    // active bodies in its constructor.
    if (auto* physics = physicsOf(*this)) physics->addBody(*this);
}
void Rigidbody::onDisable() {
    if (auto* physics = physicsOf(*this)) physics->removeBody(*this);
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& type) {
    // The fields are bound directly, so a value written through these member pointers does not
    // pass through the setters or send changed().
    type.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("constraints", &Rigidbody::constraints_)
        .field("velocity", &Rigidbody::velocity_)
        .field("angularVelocity", &Rigidbody::angularVelocity_);
}

}  // namespace engine
