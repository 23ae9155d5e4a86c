/*
 * Ties one simulation to one world and makes it findable from that world through a process-wide
 * list. The constructor registers the system and then brings in what the world already holds; most
 * other calls go straight to the simulation behind `impl_`. A restart swaps that simulation for a
 * new one while the system and its registration stay, so pointers got from `of` remain good.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// One system per world; worlds are few, so a small list serves.
std::vector<std::pair<const World*, PhysicsSystem*>>& registry() {
    static std::vector<std::pair<const World*, PhysicsSystem*>> systems;
    return systems;
}
}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world), impl_(std::make_unique<detail::PhysicsWorld>(world)) {
    registry().emplace_back(&world, this);
    world.addSystem(this);
    joinWorld();
}

// Objects made before the simulation join now: bodies first, so colliders find them.
void PhysicsSystem::joinWorld() {
    // Two full passes rather than one, because a collider may belong to a body on another object
    // that a single walk would reach later.
    world_.forEachObject([&](GameObject& o) {
        for (Rigidbody* b : o.getComponents<Rigidbody>())
            if (b->isActiveAndEnabled()) impl_->addBody(*b);
    });
    world_.forEachObject([&](GameObject& o) {
        for (Collider* c : o.getComponents<Collider>())
            if (c->isActiveAndEnabled()) impl_->addCollider(*c);
    });
}

void PhysicsSystem::restart() {
    const Vector3 gravity = impl_->gravity();
    // A copy, not a reference: the matrix lives inside the simulation that is destroyed on the
    // next line.
    const CollisionMatrix matrix = impl_->matrix();
    impl_.reset();  // the bodies keep their velocities, as when switched off
    // The old simulation is already gone here; assigning without the reset would build the new one
    // while the old still held the world's objects.
    impl_ = std::make_unique<detail::PhysicsWorld>(world_);
    impl_->setGravity(gravity);
    impl_->setMatrix(matrix);
    joinWorld();
    stepped_ = false;
}

PhysicsSystem::~PhysicsSystem() {
    world_.removeSystem(this);
    auto& systems = registry();
    systems.erase(std::remove_if(systems.begin(), systems.end(), [&](auto& entry) { return entry.second == this; }),
                  systems.end());
    impl_.reset();
}

PhysicsSystem* PhysicsSystem::of(const World& world) {
    for (auto& [w, system] : registry())
        if (w == &world) return system;
    return nullptr;
}

Vector3 PhysicsSystem::gravity() const { return impl_->gravity(); }
void PhysicsSystem::setGravity(Vector3 g) { impl_->setGravity(g); }
const CollisionMatrix& PhysicsSystem::collisionMatrix() const { return impl_->matrix(); }
void PhysicsSystem::setCollisionMatrix(const CollisionMatrix& m) { impl_->setMatrix(m); }
size_t PhysicsSystem::bodyCount() const { return impl_->bodyCount(); }
size_t PhysicsSystem::colliderCount() const { return impl_->colliderCount(); }
size_t PhysicsSystem::pairCount() const { return impl_->pairCount(); }

void PhysicsSystem::physicsStep(World&, float stepSeconds) {
    impl_->step(stepSeconds);
    // Set after the step, so `hasStepped` is still false while the first step runs.
    stepped_ = true;
}

}  // namespace engine
