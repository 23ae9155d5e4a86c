// The physics of one World: owns the simulation, steps it after every component's fixedUpdate,
// writes dynamic poses back and raises contact and trigger events. Make it after the World and
// drop it before (a plain local declared after the World does this):
//
//   World world;
//   PhysicsSystem physics(world);
//
// Contact events: after each step the touching pairs are compared with those of the step before.
// A solid pair needs a dynamic body on one side; a trigger pair needs a body (kinematic or dynamic,
// or a character controller) on one side; two colliders of one body never pair. Events go to
// every enabled component of each collider's object and, where different, of the object that owns
// its body, in the order of the colliders' registration. A collider that leaves the world (disabled,
// switched off, destroyed) ends its pairs without an exit event; back in the world it gets a fresh
// enter.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/frame_system.h"
#include "engine/core/math.h"
#include "engine/physics/collision_matrix.h"

namespace engine {

class World;
namespace detail {
class PhysicsWorld;
}

class PhysicsSystem : public FrameSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The system of this world, or nullptr.
    static PhysicsSystem* of(const World& world);

    Vector3 gravity() const;
    void setGravity(Vector3 gravity);
    const CollisionMatrix& collisionMatrix() const;
    void setCollisionMatrix(const CollisionMatrix& matrix);

    size_t bodyCount() const;
    size_t colliderCount() const;
    // Pairs of colliders whose bounds overlap, touching or not: the pairs every step tests (and
    // the contact events come from).
    size_t pairCount() const;

    void physicsStep(World& world, float stepSeconds) override;

    // Whether a step has run since the system was made or last restarted.
    bool hasStepped() const { return stepped_; }
    // Builds the simulation afresh from what the world holds now, as a system made at this moment
    // would: the switched-on bodies, then colliders, in the order of the loaded scenes. Nothing
    // earlier steps left behind (pairs and their contacts, the broadphase's trees, the order things
    // were added and removed in) steers the steps after it, so two worlds holding the same objects
    // step alike whatever they did before. Touching pairs end without exit events and enter again.
    void restart();

    detail::PhysicsWorld& internals() { return *impl_; }

private:
    void joinWorld();

    World& world_;
    std::unique_ptr<detail::PhysicsWorld> impl_;
    bool stepped_ = false;
};

}  // namespace engine
