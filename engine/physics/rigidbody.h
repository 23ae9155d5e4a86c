// A simulated body. Dynamic bodies move under gravity, forces and contacts and write their pose
// back to their transform after each step; kinematic bodies follow their transform and push
// dynamic ones. The colliders on this object and on children without a body of their own make
// up its shape. The body's origin (and centre of mass) is its object's position.
//
// A velocity set before a step is the one that step starts from, whatever the mass; drag then
// scales it by (1 - drag * step) and nothing else damps it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/physics/force_mode.h"
#include "engine/physics/rigidbody_constraints.h"

namespace engine {

namespace detail {
struct BodyRecord;
class PhysicsWorld;
}  // namespace detail

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void setMass(float mass);
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints constraints);

    Vector3 velocity() const;
    void setVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 radiansPerSecond);

    Vector3 position() const;
    Quaternion rotation() const;

    // Force and Acceleration act during the next step only; Impulse and VelocityChange at once.
    // Ignored by kinematic bodies; out of the world only the immediate modes apply.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes away from `center`. radius 0: the full force at any distance; otherwise it falls off
    // linearly to nothing at `radius` and beyond. The push direction is taken from a centre
    // `upwardsModifier` units lower, which lifts what it throws.
    void addExplosionForce(float force, Vector3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to this pose during the next step (kinematic bodies sweep and push on the way).
    void movePosition(Vector3 position);
    void moveRotation(Quaternion rotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    bool inWorld() const { return record_ != nullptr; }

    static void reflect(TypeBuilder<Rigidbody>& type);
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::PhysicsWorld;
    void changed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Held here while the body is out of the world.
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
