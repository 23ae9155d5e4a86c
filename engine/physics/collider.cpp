/*
 * Connects collider components to the physics world and computes their world boxes. Enabling and
 * disabling add and remove the collider, and a non-null record_ marks it as present. Changes made
 * in between reach the physics world through shapeChanged().
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace detail {
ColliderRecord* ColliderAccess::recordOf(const Collider& c) { return c.record_; }
// Yields 0 when the collider has no record.
uint64_t ColliderAccess::serialOf(const Collider& c) { return c.record_ ? c.record_->serial : 0; }
}  // namespace detail

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Outside the world there is nothing to update; the new values simply stay in the fields.
    if (!record_) return;
    if (auto* system = PhysicsSystem::of(world())) system->internals().colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return record_ && record_->body ? record_->body->rigidbody : nullptr; }

Bounds Collider::bounds() const {
    const Transform& t = transform();
    ShapeDescription s = shape().scaled(t.lossyScale());
    Vector3 local;
    switch (s.kind) {
        case ShapeKind::Box: local = s.halfExtents; break;
        case ShapeKind::Sphere: local = {s.radius, s.radius, s.radius}; break;
        case ShapeKind::Capsule: {
            local = {s.radius, s.radius, s.radius};
            // The half length never drops below the radius: height 2 and radius 0.5 give 1, but
            // height 0.6 and radius 0.5 give 0.5, a sphere.
            float half = std::max(s.height * 0.5f, s.radius);
            (s.axis == 0 ? local.x : s.axis == 1 ? local.y : local.z) = half;
            break;
        }
    }
    // Extents of a rotated box: each world axis gathers the absolute projections.
    Quaternion q = t.rotation();
    // Each local half-axis is rotated separately so that its share of every world axis can be
    // summed. Half extents of 1 turned 45 degrees about y give 0.707 + 0 + 0.707, about 1.414,
    // along world x.
    Vector3 ax = q * Vector3{local.x, 0, 0}, ay = q * Vector3{0, local.y, 0}, az = q * Vector3{0, 0, local.z};
    Vector3 extents{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                    std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                    std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    // The centre offset goes through the whole transform, so it follows the object's scale and
    // rotation too.
    return Bounds{t.transformPoint(center_), extents};
}

void Collider::onEnable() {
    if (auto* system = PhysicsSystem::of(world())) system->internals().addCollider(*this);
}

void Collider::onDisable() {
    if (auto* system = PhysicsSystem::of(world())) system->internals().removeCollider(*this);
}

void Collider::reflect(TypeBuilder<Collider>& type) {
    type.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

}  // namespace engine
