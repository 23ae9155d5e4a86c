// What the physics world keeps for each collider and body in it.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/shape_description.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyRecord;
struct ColliderRecord;
class PhysicsWorld;

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

// Hung on every collision object (user pointer): all the pair rules need.
struct ProxyTag {
    ColliderRecord* collider = nullptr;  // the one collider of a collider-owned object
    BodyRecord* body = nullptr;          // the body it belongs to or rides on
    Motion motion = Motion::Static;
    bool trigger = false;
    bool empty = false;  // a body with no solid collider pairs with nothing
    int layer = 0;
    // Not placed, moved or added since the last step (colliders' own objects and kinematic
    // bodies; a dynamic body rests while Bullet has it asleep).
    bool resting = false;
    bool stirred = false;  // on the physics world's list of tags to settle after the step
};

// Watches its object's transform: a move, re-parenting or layer change puts the record on the
// physics world's list of records to look at before the next step.
struct ColliderRecord final : TransformWatcher {
    void transformChanged(Transform&) override;

    PhysicsWorld* world = nullptr;
    bool queued = false;  // on that list
    Collider* collider = nullptr;
    GameObject* owner = nullptr;  // the collider's object, kept to read its transform and layer each step
    uint64_t serial = 0;          // registration number: the stable order of events
    size_t index = 0;             // position in PhysicsWorld::colliders_
    BodyRecord* body = nullptr;   // the body it moves with; null while static
    bool controller = false;      // a character controller: always its own kinematic object
    std::unique_ptr<btCollisionShape> shape;
    ShapeDescription builtShape;  // scaled, as `shape` was built
    // Own collision object: static colliders, triggers (also those riding on a body), controllers.
    std::unique_ptr<btCollisionObject> object;
    ProxyTag tag;
    Vector3 localPosition;  // in the body's frame (colliders on a body)
    Quaternion localRotation;
    uint64_t seenStamp = ~0ull;  // transform stamp last synced
    bool needsResolve = true;    // body membership or shape must be worked out again
    // Contact CallbackBits of the components its events go to, as the contact tracker last found
    // them; good while `listenersChecked` equals the world's live-components version (0: never,
    // or the collider changed body since).
    uint32_t listeners = 0;
    uint64_t listenersChecked = 0;
};

struct BodyRecord final : TransformWatcher {
    void transformChanged(Transform&) override;

    PhysicsWorld* world = nullptr;
    bool queued = false;  // on the physics world's list of bodies to look at before the next step
    Rigidbody* rigidbody = nullptr;
    GameObject* owner = nullptr;  // the body's object
    uint64_t serial = 0;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // only when the shape is not one plain collider
    std::vector<ColliderRecord*> solids;        // in compound child order
    std::vector<ColliderRecord*> riders;        // triggers riding on this body
    ProxyTag tag;
    uint64_t seenStamp = ~0ull;
    bool shapeDirty = true;
    bool inBulletWorld = false;
    Vector3 velocityBeforeStep;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
};

// Reads a collider's record without making every helper a friend of Collider.
struct ColliderAccess {
    static ColliderRecord* recordOf(const Collider& collider);
    static uint64_t serialOf(const Collider& collider);  // 0 while out of the world
};

}  // namespace engine::detail
