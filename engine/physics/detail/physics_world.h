// The Bullet world behind a PhysicsSystem and the bookkeeping between it and the scene:
// which collider belongs to which body, syncing moved transforms in, writing poses out. A step
// visits only what changed or moves: records whose transform or layer changed (they watch their
// transforms), bodies Bullet may move, and what the last step stirred.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <memory>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/detail/aligned_boxes.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/detail/settling_world.h"
#include "engine/physics/force_mode.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace engine::detail {

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();

    // Called by the components as they enter and leave the world or change.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodyChanged(Rigidbody& body);  // mass, kinematic flag, gravity, constraints

    // Rigidbody state while in the world.
    Vector3 velocity(const BodyRecord& r) const;
    void setVelocity(BodyRecord& r, Vector3 v);
    Vector3 angularVelocity(const BodyRecord& r) const;
    void setAngularVelocity(BodyRecord& r, Vector3 w);
    Vector3 position(const BodyRecord& r) const;
    Quaternion rotation(const BodyRecord& r) const;
    void addForce(BodyRecord& r, Vector3 force, ForceMode mode);
    void addTorque(BodyRecord& r, Vector3 torque, ForceMode mode);
    void addForceAtPosition(BodyRecord& r, Vector3 force, Vector3 point, ForceMode mode);
    void movePosition(BodyRecord& r, Vector3 p);
    void moveRotation(BodyRecord& r, Quaternion q);
    bool isSleeping(const BodyRecord& r) const;
    void sleep(BodyRecord& r);
    void wakeUp(BodyRecord& r);

    ControllerHits moveController(ColliderRecord& r, Vector3 displacement, float skinWidth, float slopeLimit);

    void step(float seconds);

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);
    const CollisionMatrix& matrix() const { return matrix_; }
    void setMatrix(const CollisionMatrix& m);
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t pairCount() const;

    // Used by the pair rules.
    bool shouldPair(const ProxyTag& a, const ProxyTag& b) const;

    // Puts a record on the list to look at before the next step (records call it as their
    // transforms tell them of changes).
    void queue(ColliderRecord& r);
    void queue(BodyRecord& b);

private:
    void syncBeforeStep(float seconds);
    void writeBackAfterStep();
    // Marks everything as resting; placing or moving it again before the next step stirs it.
    void settle();
    void stir(ProxyTag& tag);
    void forgetTag(const ProxyTag& tag);
    void syncBody(BodyRecord& b, float seconds);
    void resolveCollider(ColliderRecord& r);
    void detachCollider(ColliderRecord& r);
    void attachToBody(ColliderRecord& r, BodyRecord& body);
    void makeOwnObject(ColliderRecord& r);
    void placeOwnObject(ColliderRecord& r);
    bool refreshLocalPose(ColliderRecord& r);
    bool rebuildShapeIfChanged(ColliderRecord& r);
    void rebuildBody(BodyRecord& b);
    void configureBody(BodyRecord& b);
    static bool keptOutOfBullet(const BodyRecord& b);
    void addBodyToWorld(BodyRecord& b);  // unless kept out
    void addObjectToWorld(btCollisionObject& object);
    void removeObjectFromWorld(btCollisionObject& object);
    void readdEverything();
    void placeRiders(BodyRecord& b);
    void retireShapeOf(ColliderRecord& r);
    BodyRecord* bodyFor(const Collider& collider) const;

    World& world_;
    Vector3 gravity_{0, -9.81f, 0};
    CollisionMatrix matrix_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    AlignedBoxesAlgorithm::CreateFunc boxBox_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SettlingWorld> dynamics_;
    btSphereShape emptyShape_{0.5f};  // stands in for a body with no solid collider

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;  // freed once no compound holds them
    std::vector<ColliderRecord*> queuedColliders_, visitedColliders_;
    std::vector<BodyRecord*> queuedBodies_, visitedBodies_;
    std::vector<BodyRecord*> kinematicMoves_;  // of this step, written back after it
    std::vector<BodyRecord*> writtenBack_;
    std::vector<ProxyTag*> stirred_;  // tags not resting
    uint64_t nextSerial_ = 1;
    bool anyBodyDirty_ = false;
    bool filtersDirty_ = false;
    float lastStep_ = 0.02f;
    ContactTracker contacts_;
};

}  // namespace engine::detail
