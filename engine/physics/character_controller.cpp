/*
 * Moves a capsule by displacements and reports what it touched. The setters store a dimension and
 * pass through shapeChanged(), while move() hands the sweep to the physics world and keeps the
 * result for isGrounded() and lastHits().
 */
#include "engine/physics/character_controller.h"

#include "engine/core/game_object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/physics_system.h"

namespace engine {

void CharacterController::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
void CharacterController::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

ControllerHits CharacterController::move(Vector3 displacement) {
    detail::ColliderRecord* record = detail::ColliderAccess::recordOf(*this);
    // Without a record the collider is not in the physics world, so the system is not looked up.
    PhysicsSystem* system = record ? PhysicsSystem::of(world()) : nullptr;
    if (!system) {
        // Out of the world: nothing to collide with.
        transform().setPosition(transform().position() + displacement);
        // Drops the hits of the previous move, so isGrounded() reads false here.
        lastHits_ = {};
    } else {
        lastHits_ = system->internals().moveController(*record, displacement, skinWidth_, slopeLimit_);
    }
    return lastHits_;
}

ShapeDescription CharacterController::shape() const {
    ShapeDescription d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius_;
    d.height = height_;
    // Axis 1 is local y, as Collider::bounds() reads it.
    d.axis = 1;
    return d;
}

void CharacterController::reflect(TypeBuilder<CharacterController>& type) {
    type.inherit<Collider>()
        .field("radius", &CharacterController::radius_)
        .field("height", &CharacterController::height_)
        .field("skinWidth", &CharacterController::skinWidth_)
        .field("slopeLimit", &CharacterController::slopeLimit_);
}

}  // namespace engine
