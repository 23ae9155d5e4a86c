/*
 * Keeps a Bullet world in step with the engine's colliders and rigidbodies and copies simulated
 * poses back to their transforms. A record stands for each registered component; it watches its
 * transform and is queued when that changes, so the work waits for the next step. A step brings
 * queued records up to date, rebuilds bodies whose shape is dirty, runs Bullet, marks what lay
 * still as resting, writes poses back and then raises contact events. Bullet objects point at tags
 * inside the records, and pair filtering reads those tags, so tags, records and Bullet's
 * membership have to change together.
 */
#include "engine/physics/detail/physics_world.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// A body falls asleep once it has moved slower than these for kSleepSeconds. Bullet waits 2 s,
// longer than thrown debris lives; game engines commonly wait 0.4 s below about 0.1 m/s.
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr float kSleepSeconds = 0.4f;
// Bullet's pools hold 4096 contact manifolds and collision algorithms, cleared for every world;
// a busy race uses a few dozen, and past the pool Bullet allocates from the heap.
constexpr int kContactPoolSize = 1024;
// Serves both as a distance in nearlyEqual for positions and as the allowed shortfall of a
// quaternion dot product from 1.
constexpr float kPoseTolerance = 1e-6f;
// Passes of the contact solver per step (Bullet's default is 10). Racers drive at the speed
// their code sets, and what the solver settles is debris landing and sliding; four passes give
// the same races and collapses, and the solver was a third of a busy level's step.
constexpr int kSolverIterations = 4;

// Bullet asks this when two bounding boxes begin to overlap and then keeps the pair. A later
// change of layer or matrix therefore takes effect on existing pairs once the object is removed
// and added again.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const ProxyTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const ProxyTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // An object without a tag pairs with nothing.
        return a && b && world_.shouldPair(*a, *b);
    }

private:
    const PhysicsWorld& world_;
};

// Builds the Bullet shape for a description that already includes the scale. Sizes are raised to
// at least 1e-4 so a zero or flattened collider still gives a shape with volume; a kind outside
// the switch gives null.
std::unique_ptr<btCollisionShape> buildShape(const ShapeDescription& d) {
    constexpr float kMin = 1e-4f;
    switch (d.kind) {
        case ShapeKind::Box: {
            btVector3 half(std::max(d.halfExtents.x, kMin), std::max(d.halfExtents.y, kMin),
                           std::max(d.halfExtents.z, kMin));
            // Half extents of 0.5, 0.02, 0.5 give a margin of min(0.04, 0.01) = 0.01; once the
            // smallest half extent reaches 0.08 the margin stays at 0.04.
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet keeps the margin inside the box; small boxes need a smaller one.
            box->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
            return box;
        }
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(d.radius, kMin));
        case ShapeKind::Capsule: {
            float radius = std::max(d.radius, kMin);
            // The description's height includes both round caps, while Bullet wants the distance
            // between the cap centres. Height 2 with radius 0.5 leaves 1; height 1 with radius 0.5
            // leaves 0, and the capsule becomes a sphere.
            float straight = d.height - 2 * radius;
            if (straight <= kMin) return std::make_unique<btSphereShape>(radius);
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
            return std::make_unique<btCapsuleShape>(radius, straight);
        }
    }
    return nullptr;
}

// Compares squared lengths to spare the square root, hence the squared tolerance.
bool nearlyEqual(Vector3 a, Vector3 b) { return (a - b).lengthSquared() <= kPoseTolerance * kPoseTolerance; }
bool nearlyEqual(Quaternion a, Quaternion b) { return std::fabs(Quaternion::dot(a, b)) >= 1 - kPoseTolerance; }

// Leaves the scale out, since a Bullet pose holds none; scale goes into the shapes instead.
btTransform poseOf(const Transform& t) { return toBullet(t.position(), t.rotation()); }

// The index is the record's slot in its owning vector. Sorting by it makes the order of work
// depend on the sequence of adds and removes, not on memory addresses or on which transform
// changed first.
template <class Record>
void sortByIndex(std::vector<Record*>& records) {
    std::sort(records.begin(), records.end(), [](const Record* a, const Record* b) { return a->index < b->index; });
}

// Finds the nearest thing that blocks a controller's sweep, leaving out what the controller should
// pass through.
class ControllerSweep : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ControllerSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer,
                    const CollisionMatrix& matrix)
        : ClosestConvexResultCallback(from, to), self_(self), layer_(layer), matrix_(matrix) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The swept shape starts inside the controller's own object, which would otherwise be hit
        // at once. Triggers carry the no-contact-response flag and so do not block.
        if (object == self_ || !object->hasContactResponse()) return false;
        auto* tag = static_cast<const ProxyTag*>(object->getUserPointer());
        if (!tag || tag->empty || !matrix_.collides(layer_, tag->layer)) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }

private:
    const btCollisionObject* self_;
    int layer_;
    const CollisionMatrix& matrix_;
};

}  // namespace

// Creates the Bullet parts in the order they depend on one another, since the later ones take
// pointers to the earlier ones. The filter keeps a reference to this object and so sees later
// changes of the matrix.
PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    filter_ = std::make_unique<PairFilter>(*this);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(narrowPhaseUnlessResting);
    // The dispatcher stores this address, so boxBox_ must live as long as the dispatcher does.
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxBox_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    // New pairs are looked for once per step, tree against tree, not at every moved box.
    broadphase_->m_deferedcollide = true;
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ =
        std::make_unique<SettlingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    dynamics_->setGravity(toBullet(gravity_));
    dynamics_->getSolverInfo().m_numIterations = kSolverIterations;
    gDeactivationTime = kSleepSeconds;  // Bullet keeps this wait in one global
}

// The tracker is emptied first because removing objects below calls into it. Final velocities go
// back to the Rigidbody components, where addBody picks them up if they are registered again.
// Owners must still be alive here, as their transforms are told to drop the watchers. Bodies are
// freed before colliders because a body's compound points at shapes the collider records own.
PhysicsWorld::~PhysicsWorld() {
    contacts_.clear();
    for (auto& r : colliders_) {
        if (r->object) removeObjectFromWorld(*r->object);
        r->owner->transform().removeWatcher(*r);
        r->collider->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inBulletWorld) removeObjectFromWorld(*b->body);
        b->owner->transform().removeWatcher(*b);
        b->rigidbody->velocity_ = fromBullet(b->body->getLinearVelocity());
        b->rigidbody->angularVelocity_ = fromBullet(b->body->getAngularVelocity());
        b->rigidbody->record_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
}

// Counts pairs whose bounding boxes overlap, touching or not, so it can exceed the contact
// tracker's count.
size_t PhysicsWorld::pairCount() const {
    return static_cast<size_t>(broadphase_->getOverlappingPairCache()->getNumOverlappingPairs());
}

// Decides whether two objects are worth testing against each other. Solids need a dynamic side,
// since otherwise neither could be pushed: a kinematic platform and a static wall do not pair. A
// trigger needs just one side that is not static, so a kinematic trigger does pair with that wall.
bool PhysicsWorld::shouldPair(const ProxyTag& a, const ProxyTag& b) const {
    if (a.empty || b.empty) return false;
    // Parts of one body ignore each other. The null check matters because controllers and static
    // colliders both have no body; without it a controller would not meet a static trigger.
    if (a.body && a.body == b.body) return false;
    if (!matrix_.collides(a.layer, b.layer)) return false;
    if (a.trigger || b.trigger) return a.motion != Motion::Static || b.motion != Motion::Static;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

// ---- Membership -------------------------------------------------------------------------------

void ColliderRecord::transformChanged(Transform&) { world->queue(*this); }
// A change is merely noted, so moving an object many times between two steps costs a single sync.
void BodyRecord::transformChanged(Transform&) { world->queue(*this); }

// The flag is true while the record is in the list, which keeps it there at most once. The list
// holds raw pointers, so a removed record has to be erased from it.
void PhysicsWorld::queue(ColliderRecord& r) {
    if (r.queued) return;
    r.queued = true;
    queuedColliders_.push_back(&r);
}

void PhysicsWorld::queue(BodyRecord& b) {
    if (b.queued) return;
    b.queued = true;
    queuedBodies_.push_back(&b);
}

// Marks a tag as moving. It loses its resting state at once and is listed so that settle() can
// give the state back after the next Bullet step, unless it is stirred again. The stirred flag
// mirrors membership of the list.
void PhysicsWorld::stir(ProxyTag& tag) {
    tag.resting = false;
    if (tag.stirred) return;
    tag.stirred = true;
    stirred_.push_back(&tag);
}

// Has to run before a record is destroyed, because the list points into it.
void PhysicsWorld::forgetTag(const ProxyTag& tag) {
    if (tag.stirred) std::erase(stirred_, &tag);
}

// Does nothing for a collider that is already registered. The record lives behind a unique_ptr, so
// its address, held by the collider, the watcher list and Bullet, survives growth of the vector.
void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.record_) return;
    auto record = std::make_unique<ColliderRecord>();
    ColliderRecord& r = *record;
    r.world = this;
    r.collider = &collider;
    r.owner = &collider.gameObject();
    // Bodies and colliders draw from the same counter. Unlike the index, a serial is fixed for the
    // life of the record.
    r.serial = nextSerial_++;
    r.index = colliders_.size();
    r.controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.record_ = &r;
    colliders_.push_back(std::move(record));
    r.owner->transform().addWatcher(r);
    resolveCollider(r);
}

// Cuts each link to the record before destroying it: Bullet, its body, the transform's watchers,
// the queue and the tag list. The shape is retired and not freed, as the body's compound may still
// use it.
void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderRecord* r = collider.record_;
    if (!r) return;
    detachCollider(*r);
    retireShapeOf(*r);
    r->owner->transform().removeWatcher(*r);
    if (r->queued) std::erase(queuedColliders_, r);
    forgetTag(r->tag);
    collider.record_ = nullptr;
    size_t index = r->index;
    // Fills the gap with the last record to avoid shifting the rest. Removing index 1 of four
    // moves record 3 into slot 1 and sets its index to 1.
    if (index + 1 != colliders_.size()) {
        colliders_[index] = std::move(colliders_.back());
        colliders_[index]->index = index;
    }
    colliders_.pop_back();
}

// Defers the work to the next step, or to the next moveController call for a controller, so
// several setting changes in a row cause one resolve.
void PhysicsWorld::colliderChanged(Collider& collider) {
    if (ColliderRecord* r = collider.record_) {
        r->needsResolve = true;
        queue(*r);
    }
}

// Walks from the collider's own object up through its parents and takes the nearest Rigidbody that
// has a record. One without a record is passed over, which addBody and removeBody rely on; null
// means the collider belongs to no body.
BodyRecord* PhysicsWorld::bodyFor(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<const Rigidbody*>(component.get()); body && body->record_)
                return body->record_;
    return nullptr;
}

// Moves the shape to a holding list that syncBeforeStep empties after it has rebuilt the dirty
// bodies. The built description is reset along with it.
void PhysicsWorld::retireShapeOf(ColliderRecord& r) {
    // A compound may still point at the shape until its body is rebuilt before the next step.
    if (r.shape) retiredShapes_.push_back(std::move(r.shape));
    r.builtShape = {};
}

// Takes a collider out of Bullet and out of its body's lists. The tag must still hold the trigger
// setting it was attached with, because that picks the list to search; the component's setting may
// have changed since.
void PhysicsWorld::detachCollider(ColliderRecord& r) {
    if (r.object) {
        removeObjectFromWorld(*r.object);
        r.object.reset();
    }
    if (BodyRecord* b = r.body) {
        auto& list = r.tag.trigger ? b->riders : b->solids;
        auto it = std::find(list.begin(), list.end(), &r);
        if (it != list.end()) {
            list.erase(it);
            // Triggers are no part of the body's shape, so losing one needs no rebuild.
            if (!r.tag.trigger) {
                b->shapeDirty = true;
                anyBodyDirty_ = true;
            }
        }
        r.body = nullptr;
    }
}

// Works out from scratch what a collider is in Bullet. A solid under a body becomes part of that
// body's shape and has no object of its own. A trigger under a body becomes a rider, a separate
// object that follows the body. What remains gets its own object, kinematic for a controller and
// static otherwise. Detaching comes first, while the old tag is still intact.
void PhysicsWorld::resolveCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    r.needsResolve = false;
    r.listenersChecked = 0;  // its body's components may be others now
    detachCollider(r);
    rebuildShapeIfChanged(r);

    BodyRecord* body = r.controller ? nullptr : bodyFor(c);
    const bool stirred = r.tag.stirred;  // still on the list of tags to settle
    // The tag is reset in place because Bullet and the stirred list hold its address. If the
    // stirred flag were lost here, stir() would list the same tag twice.
    r.tag = ProxyTag{};
    r.tag.stirred = stirred;
    stir(r.tag);
    r.tag.collider = &r;
    r.tag.trigger = c.isTrigger();
    r.tag.layer = c.gameObject().layer();
    r.seenStamp = c.transform().changeStamp();
    if (body && !r.tag.trigger) {
        attachToBody(r, *body);
        return;
    }
    // The local pose has to be known before makeOwnObject, which places a rider relative to its
    // body.
    if (body) {
        r.body = body;
        r.tag.body = body;
        r.tag.motion = body->tag.motion;
        body->riders.push_back(&r);
        refreshLocalPose(r);
    } else {
        r.tag.motion = r.controller ? Motion::Kinematic : Motion::Static;
    }
    makeOwnObject(r);
}

// Marks the body for a rebuild and leaves the compound alone, so adding ten colliders between two
// steps builds it once.
void PhysicsWorld::attachToBody(ColliderRecord& r, BodyRecord& body) {
    r.body = &body;
    r.tag.body = &body;
    r.tag.collider = nullptr;
    r.tag.motion = body.tag.motion;
    body.solids.push_back(&r);
    refreshLocalPose(r);
    body.shapeDirty = true;
    anyBodyDirty_ = true;
}

// Gives a collider that is not part of a body's shape its own Bullet object. Moving ones are kept
// from falling asleep. The pose is set before the object is added because Bullet computes its
// bounding box on adding.
void PhysicsWorld::makeOwnObject(ColliderRecord& r) {
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserPointer(&r.tag);
    int flags =
        r.tag.motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (r.tag.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    if (r.tag.motion != Motion::Static) r.object->forceActivationState(DISABLE_DEACTIVATION);
    placeOwnObject(r);
    addObjectToWorld(*r.object);
}

// Puts the object where its collider is now. A rider follows Bullet's pose of the body, not the
// body's transform; the others read their own transform. Both poses are set so that no movement
// remains between them. Without an object of its own there is nothing to place.
void PhysicsWorld::placeOwnObject(ColliderRecord& r) {
    if (!r.object) return;
    btTransform pose;
    if (r.body) {
        pose = r.body->body->getWorldTransform() * toBullet(r.localPosition, r.localRotation);
    } else {
        const Transform& t = r.collider->transform();
        pose = toBullet(t.transformPoint(r.collider->center()), t.rotation());
    }
    r.object->setWorldTransform(pose);
    r.object->setInterpolationWorldTransform(pose);
    stir(r.tag);
    dynamics_->placed(*r.object);
}

// Computes the collider's pose in the frame of its body, which must be set, and tells whether it
// changed. With no rotation, a body at (10, 0, 0) and a collider centre at (12, 1, 0) give (2, 1,
// 0). Within the tolerance the old values stay, so tiny drifts add up against them until they
// count.
bool PhysicsWorld::refreshLocalPose(ColliderRecord& r) {
    const Transform& own = r.collider->transform();
    const Transform& bodyTransform = r.body->rigidbody->transform();
    Quaternion inverse = bodyTransform.rotation().inverse();
    Vector3 position = inverse * (own.transformPoint(r.collider->center()) - bodyTransform.position());
    Quaternion rotation = (inverse * own.rotation()).normalized();
    if (nearlyEqual(position, r.localPosition) && nearlyEqual(rotation, r.localRotation)) return false;
    r.localPosition = position;
    r.localRotation = rotation;
    return true;
}

// Returns true if a new shape was made. The old one is then only retired, and the caller must hand
// the new one to the object or mark the body dirty.
bool PhysicsWorld::rebuildShapeIfChanged(ColliderRecord& r) {
    ShapeDescription wanted = r.collider->shape().scaled(r.collider->transform().lossyScale());
    if (r.shape && wanted == r.builtShape) return false;
    retireShapeOf(r);
    r.shape = buildShape(wanted);
    r.builtShape = wanted;
    return true;
}

// Registers a body with a provisional mass and an empty shape; rebuildBody and configureBody put
// in the real ones. Until then the empty tag keeps it from pairing with anything.
void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.record_) return;
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& b = *record;
    b.world = this;
    b.rigidbody = &rb;
    b.owner = &rb.gameObject();
    b.serial = nextSerial_++;
    b.index = bodies_.size();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape_);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.tag);
    b.body->setCenterOfMassTransform(poseOf(rb.transform()));
    // The component held these velocities while it had no record.
    b.body->setLinearVelocity(toBullet(rb.velocity_));
    b.body->setAngularVelocity(toBullet(rb.angularVelocity_));
    b.tag.body = &b;
    b.tag.motion = rb.isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
    b.tag.layer = rb.gameObject().layer();
    b.tag.empty = true;
    b.seenStamp = rb.transform().changeStamp();
    stir(b.tag);
    // Must be set before the loop over the child colliders below, since bodyFor skips a Rigidbody
    // without a record.
    rb.record_ = &b;
    bodies_.push_back(std::move(record));
    anyBodyDirty_ = true;
    b.owner->transform().addWatcher(b);
    queue(b);
    // Colliders below that had no nearer body now belong to this one.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
        if (c->record_ && !c->record_->controller && bodyFor(*c) != c->record_->body) resolveCollider(*c->record_);
}

// Hands the velocities back to the component, then finds a new home for the colliders. Clearing
// record_ before resolving them makes bodyFor look past this body.
void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (!b) return;
    if (b->inBulletWorld) removeObjectFromWorld(*b->body);
    rb.velocity_ = fromBullet(b->body->getLinearVelocity());
    rb.angularVelocity_ = fromBullet(b->body->getAngularVelocity());
    rb.record_ = nullptr;
    b->owner->transform().removeWatcher(*b);
    if (b->queued) std::erase(queuedBodies_, b);
    forgetTag(b->tag);
    // Its colliders go to the next body up, or become static.
    std::vector<ColliderRecord*> members = b->solids;
    // Works on a copy because resolving a collider erases it from the very lists being gathered.
    // The record itself must outlive that loop for the same reason.
    members.insert(members.end(), b->riders.begin(), b->riders.end());
    for (ColliderRecord* r : members) resolveCollider(*r);
    size_t index = b->index;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
}

// Applies changed settings at once, unless a pending rebuild will do so anyway.
void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    if (BodyRecord* b = rb.record_) {
        if (b->shapeDirty) return;  // configured when rebuilt
        configureBody(*b);
    }
}

// Gives the body a shape made from its solid colliders. A lone collider sitting at the body's
// origin without rotation is used directly, which spares Bullet the compound; otherwise each solid
// becomes a child at its local pose.
void PhysicsWorld::rebuildBody(BodyRecord& b) {
    if (b.inBulletWorld) removeObjectFromWorld(*b.body);
    btCollisionShape* shape = &emptyShape_;
    std::unique_ptr<btCompoundShape> compound;
    if (b.solids.size() == 1 && nearlyEqual(b.solids[0]->localPosition, Vector3{}) &&
        nearlyEqual(b.solids[0]->localRotation, Quaternion{})) {
        shape = b.solids[0]->shape.get();
    } else if (!b.solids.empty()) {
        // The argument turns on a bounding-box tree over the children, used here from nine
        // children up.
        compound = std::make_unique<btCompoundShape>(b.solids.size() > 8);
        for (ColliderRecord* s : b.solids)
            compound->addChildShape(toBullet(s->localPosition, s->localRotation), s->shape.get());
        shape = compound.get();
    }
    // The body has to let go of the old compound before the next line frees it. The empty flag is
    // then set ahead of configureBody, which uses it to decide whether the body enters Bullet at
    // all.
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    b.tag.empty = b.solids.empty();
    b.shapeDirty = false;
    configureBody(b);
}

// Applies the component's settings to the Bullet body. It is taken out first and added back at the
// end, so Bullet files it under its new motion type and filters its pairs afresh. Needs the
// current shape in place, as the inertia comes from it.
void PhysicsWorld::configureBody(BodyRecord& b) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    if (b.inBulletWorld) removeObjectFromWorld(body);
    const bool kinematic = rb.isKinematic_;
    b.tag.motion = kinematic ? Motion::Kinematic : Motion::Dynamic;
    for (ColliderRecord* r : b.riders) r->tag.motion = b.tag.motion;

    // Bullet reads a mass of 0 as immovable, so a dynamic body gets at least 1e-6.
    const float mass = kinematic ? 0.0f : std::max(rb.mass_, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
    // setMassProps marks a massless body static; a kinematic one must stay in the moving list.
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();

    const bool gravity = rb.useGravity_ && !kinematic;
    // Without this flag Bullet would give the body the world's gravity when it is added.
    body.setFlags(gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns the acceleration into a force using the mass, so this must come after
    // setMassProps.
    body.setGravity(gravity ? toBullet(gravity_) : btVector3(0, 0, 0));
    body.setDamping(0, 0);  // drag is ours
    const RigidbodyConstraints c = rb.constraints_;
    using RC = RigidbodyConstraints;
    body.setLinearFactor(btVector3(hasConstraint(c, RC::FreezePositionX) ? 0 : 1,
                                   hasConstraint(c, RC::FreezePositionY) ? 0 : 1,
                                   hasConstraint(c, RC::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(hasConstraint(c, RC::FreezeRotationX) ? 0 : 1,
                                    hasConstraint(c, RC::FreezeRotationY) ? 0 : 1,
                                    hasConstraint(c, RC::FreezeRotationZ) ? 0 : 1));
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Stops movement along axes that have just been frozen: a velocity of (3, 2, 0) becomes
        // (3, 0, 0) when Y is frozen.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        // Forced because a plain setActivationState does not get a body out of
        // DISABLE_DEACTIVATION, the state it was in if it was kinematic before.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    addBodyToWorld(b);
}

// A kinematic body with no solid collider meets nothing and is moved by us alone: Bullet need not
// hold it (its riders, the trigger objects, stay in), so a standing building of kinematic trigger
// pieces costs Bullet's per-body work nothing. syncBeforeStep keeps its velocity as Bullet would.
bool PhysicsWorld::keptOutOfBullet(const BodyRecord& b) { return b.tag.motion == Motion::Kinematic && b.tag.empty; }

// Adds the body unless it is one that stays out. Group and mask have every bit set, which leaves
// the choice of pairs to shouldPair.
void PhysicsWorld::addBodyToWorld(BodyRecord& b) {
    if (keptOutOfBullet(b)) return;
    dynamics_->addRigidBody(b.body.get(), -1, -1);
    b.inBulletWorld = true;
}

void PhysicsWorld::addObjectToWorld(btCollisionObject& object) { dynamics_->addCollisionObject(&object, -1, -1); }

// The common way out of Bullet for bodies and for colliders' own objects. For a body it also
// clears inBulletWorld, so callers need not.
void PhysicsWorld::removeObjectFromWorld(btCollisionObject& object) {
    contacts_.keepPoints();  // removal frees manifolds that events of this step may still read
    if (auto* body = btRigidBody::upcast(&object)) {
        dynamics_->removeRigidBody(body);
        if (BodyRecord* b = static_cast<ProxyTag*>(body->getUserPointer())->body) b->inBulletWorld = false;
    } else {
        dynamics_->removeCollisionObject(&object);
    }
}

// Existing pairs were accepted under the old matrix. Taking each object out and adding it again
// makes the broadphase ask shouldPair anew.
void PhysicsWorld::readdEverything() {
    filtersDirty_ = false;
    for (auto& r : colliders_)
        if (r->object) {
            removeObjectFromWorld(*r->object);
            addObjectToWorld(*r->object);
        }
    for (auto& b : bodies_)
        if (b->inBulletWorld) {
            removeObjectFromWorld(*b->body);
            addBodyToWorld(*b);
        }
}

// Bullet's own setGravity passes over sleeping bodies, so the loop sets it on each dynamic body
// that uses gravity.
void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    dynamics_->setGravity(toBullet(g));
    for (auto& b : bodies_)
        if (b->rigidbody->useGravity_ && !b->rigidbody->isKinematic_) b->body->setGravity(toBullet(g));
}

// Controller sweeps see the new matrix at once; existing pairs follow at the start of the next
// step.
void PhysicsWorld::setMatrix(const CollisionMatrix& m) {
    matrix_ = m;
    filtersDirty_ = true;
}

// ---- Rigidbody state --------------------------------------------------------------------------

Vector3 PhysicsWorld::velocity(const BodyRecord& r) const { return fromBullet(r.body->getLinearVelocity()); }
Vector3 PhysicsWorld::angularVelocity(const BodyRecord& r) const { return fromBullet(r.body->getAngularVelocity()); }
// Reads Bullet's pose, so a transform set by game code since the last step does not show here
// until the next sync.
Vector3 PhysicsWorld::position(const BodyRecord& r) const {
    return fromBullet(r.body->getWorldTransform().getOrigin());
}
Quaternion PhysicsWorld::rotation(const BodyRecord& r) const {
    return fromBullet(r.body->getWorldTransform().getRotation());
}

// Ignored for kinematic bodies, whose velocity follows from their movement. Frozen axes are masked
// out, and a zero velocity does not wake a sleeper.
void PhysicsWorld::setVelocity(BodyRecord& r, Vector3 v) {
    if (r.tag.motion == Motion::Kinematic) return;
    r.body->setLinearVelocity(toBullet(v) * r.body->getLinearFactor());
    if (v.lengthSquared() > 0) r.body->activate(true);
}

void PhysicsWorld::setAngularVelocity(BodyRecord& r, Vector3 w) {
    if (r.tag.motion == Motion::Kinematic) return;
    r.body->setAngularVelocity(toBullet(w) * r.body->getAngularFactor());
    if (w.lengthSquared() > 0) r.body->activate(true);
}

// Forces build up until the step, while impulses change the velocity at once. The two mass-free
// modes multiply by the mass because Bullet divides by it: with mass 5, an acceleration of 2
// becomes a force of 10.
void PhysicsWorld::addForce(BodyRecord& r, Vector3 force, ForceMode mode) {
    // Mass and inertia must be those of the body's current shape.
    if (r.shapeDirty) rebuildBody(r);
    // Tested after the rebuild, since bodyChanged leaves a dirty body's motion type out of date
    // until then.
    if (r.tag.motion == Motion::Kinematic) return;
    btRigidBody& body = *r.body;
    const float mass = body.getMass();
    body.activate(true);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(toBullet(force)); break;
        case ForceMode::Acceleration: body.applyCentralForce(toBullet(force * mass)); break;
        case ForceMode::Impulse: body.applyCentralImpulse(toBullet(force)); break;
        case ForceMode::VelocityChange: body.applyCentralImpulse(toBullet(force * mass)); break;
    }
}

void PhysicsWorld::addTorque(BodyRecord& r, Vector3 torque, ForceMode mode) {
    if (r.shapeDirty) rebuildBody(r);
    if (r.tag.motion == Motion::Kinematic) return;
    btRigidBody& body = *r.body;
    body.activate(true);
    btVector3 t = toBullet(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-free modes: scale by the inertia about the world axes.
        const btVector3 inv = body.getInvInertiaDiagLocal();
        // Turns inverse inertia back into inertia; an axis with an inverse of 0 stays 0 and avoids
        // a division by zero.
        const btVector3 diag(inv.x() ? 1 / inv.x() : 0, inv.y() ? 1 / inv.y() : 0, inv.z() ? 1 / inv.z() : 0);
        const btMatrix3x3& basis = body.getWorldTransform().getBasis();
        // Goes into the body's axes, scales by the inertia there and comes back to world axes. For
        // an unrotated body with inertia (2, 4, 2), an angular acceleration of (0, 3, 0) needs a
        // torque of (0, 12, 0).
        t = basis * (diag * (basis.transpose() * t));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body.applyTorque(t);
    else
        body.applyTorqueImpulse(t);
}

void PhysicsWorld::addForceAtPosition(BodyRecord& r, Vector3 force, Vector3 point, ForceMode mode) {
    if (r.shapeDirty) rebuildBody(r);
    if (r.tag.motion == Motion::Kinematic) return;
    btRigidBody& body = *r.body;
    body.activate(true);
    // The point is in world space, and Bullet wants it relative to the centre of mass, which here
    // is the body's origin. A zero arm gives a push without spin.
    const btVector3 arm = toBullet(point) - body.getCenterOfMassPosition();
    const float mass = body.getMass();
    switch (mode) {
        case ForceMode::Force: body.applyForce(toBullet(force), arm); break;
        case ForceMode::Acceleration: body.applyForce(toBullet(force * mass), arm); break;
        case ForceMode::Impulse: body.applyImpulse(toBullet(force), arm); break;
        case ForceMode::VelocityChange: body.applyImpulse(toBullet(force * mass), arm); break;
    }
}

// Stores the request for the next step, where the last call wins. A kinematic body is swept to the
// target, pushing what it meets; a dynamic one is simply placed there.
void PhysicsWorld::movePosition(BodyRecord& r, Vector3 p) {
    r.hasMovePosition = true;
    r.movePosition = p;
    queue(r);
}

void PhysicsWorld::moveRotation(BodyRecord& r, Quaternion q) {
    r.hasMoveRotation = true;
    r.moveRotation = q;
    queue(r);
}

bool PhysicsWorld::isSleeping(const BodyRecord& r) const {
    return r.tag.motion == Motion::Dynamic && r.body->getActivationState() == ISLAND_SLEEPING;
}

// Velocities are cleared so the body does not resume its old motion when it is woken.
void PhysicsWorld::sleep(BodyRecord& r) {
    if (r.tag.motion != Motion::Dynamic) return;
    r.body->setLinearVelocity(btVector3(0, 0, 0));
    r.body->setAngularVelocity(btVector3(0, 0, 0));
    r.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(BodyRecord& r) {
    if (r.tag.motion == Motion::Dynamic) r.body->activate(true);
}

// ---- Character controllers --------------------------------------------------------------------

ControllerHits PhysicsWorld::moveController(ColliderRecord& r, Vector3 displacement, float skinWidth,
                                            float slopeLimit) {
    // Collide and slide: sweeps the shape along the displacement, stops short of the first
    // obstacle, and sweeps what is left along its surface. Four passes bound the work in corners;
    // whatever remains after them is dropped.
    ControllerHits hits;
    Transform& t = r.collider->transform();
    // Applies pending setting changes now, so the sweep uses the collider's current shape and not
    // that of the last step.
    if (r.needsResolve) resolveCollider(r);
    auto* shape = dynamic_cast<btConvexShape*>(r.shape.get());
    if (!shape) return hits;
    const Quaternion rotation = t.rotation();
    const Vector3 start = t.transformPoint(r.collider->center());
    // Compared with the upward part of a surface's unit normal: a limit of 45 degrees gives about
    // 0.707, and flatter ground has a larger value.
    const float cosLimit = std::cos(slopeLimit * kDegreesToRadians);
    Vector3 position = start, remaining = displacement;
    for (int pass = 0; pass < 4; ++pass) {
        const float length = remaining.length();
        if (length < 1e-6f) break;
        const Vector3 direction = remaining / length;
        const btTransform from = toBullet(position, rotation), to = toBullet(position + remaining, rotation);
        ControllerSweep sweep(from.getOrigin(), to.getOrigin(), r.object.get(), r.tag.layer, matrix_);
        dynamics_->convexSweepTest(shape, from, to, sweep);
        const Vector3 normal = fromBullet(sweep.m_hitNormalWorld).normalized();
        // A surface the controller is leaving or sliding along does not block it. Without this
        // test it would stick to a wall it already touches.
        if (!sweep.hasHit() || Vector3::dot(normal, direction) >= 0) {
            position += remaining;
            break;
        }
        // Keeps a gap of the skin width. A hit at fraction 0.5 of a 2 m move with a skin of 0.08
        // allows 0.92 m; closer than the skin gives 0, not a step back.
        const float travel = std::max(0.0f, sweep.m_closestHitFraction * length - skinWidth);
        position += direction * travel;
        if (normal.y >= cosLimit)
            hits.below = true;
        else if (normal.y <= -cosLimit)
            hits.above = true;
        else
            hits.sides = true;
        // The 1.08 m left in that example loses its part pointing into the surface, so the next
        // pass runs along it.
        remaining = direction * (length - travel);
        remaining -= normal * Vector3::dot(remaining, normal);
    }
    // The sweep tracks the collider's centre, so the transform is moved by the difference and not
    // set to the result.
    t.setPosition(t.position() + (position - start));
    // The move above queued this record through its watcher; with the stamp already noted, the
    // next sync finds nothing to do.
    r.seenStamp = t.changeStamp();
    placeOwnObject(r);
    return hits;
}

// ---- Stepping ---------------------------------------------------------------------------------

void PhysicsWorld::placeRiders(BodyRecord& b) {
    for (ColliderRecord* rider : b.riders) placeOwnObject(*rider);
}

// Brings Bullet up to date with the game. Colliders come before bodies because they can make a
// body's shape dirty, and rebuilds come before the bodies are visited so that these work with
// their final shape and mass.
void PhysicsWorld::syncBeforeStep(float seconds) {
    if (filtersDirty_) readdEverything();

    // Colliders whose transform, layer or settings changed, in the order they were added.
    visitedColliders_.clear();
    // Swapping leaves an empty queue, so a record queued during the loop waits for the next step
    // and does not disturb the iteration.
    std::swap(visitedColliders_, queuedColliders_);
    sortByIndex(visitedColliders_);
    for (ColliderRecord* r : visitedColliders_) r->queued = false;
    for (ColliderRecord* record : visitedColliders_) {
        ColliderRecord& r = *record;
        const uint64_t stamp = r.owner->transform().changeStamp();
        const int layer = r.owner->layer();
        if (r.needsResolve) {
            resolveCollider(r);
            continue;
        }
        // Reached, for instance, by colliders that the write-back of the last step moved and whose
        // stamp it has already noted.
        if (stamp == r.seenStamp && layer == r.tag.layer) continue;
        r.seenStamp = stamp;
        // Re-parented under another body (or out from under one)?
        if (!r.controller && bodyFor(*r.collider) != r.body) {
            resolveCollider(r);
            continue;
        }
        if (layer != r.tag.layer) {
            // Pairs were filtered by the old layer, so an object of its own is added afresh. A
            // solid in a body just updates its tag, since pairing goes by the body's layer.
            r.tag.layer = layer;
            if (r.object) {
                removeObjectFromWorld(*r.object);
                addObjectToWorld(*r.object);
            }
        }
        const bool reshaped = rebuildShapeIfChanged(r);
        if (r.object) {
            if (r.body) refreshLocalPose(r);
            if (reshaped) {
                removeObjectFromWorld(*r.object);
                r.object->setCollisionShape(r.shape.get());
                addObjectToWorld(*r.object);
            }
            placeOwnObject(r);
        } else if (refreshLocalPose(r) || reshaped) {
            // Reached if the solid moved within its body or changed shape; when body and collider
            // move together the local pose stays equal and no rebuild follows. The pose is
            // refreshed first in the condition, as testing the shape first would skip it.
            r.body->shapeDirty = true;
            anyBodyDirty_ = true;
        }
    }

    if (anyBodyDirty_) {
        anyBodyDirty_ = false;
        for (auto& b : bodies_)
            if (b->shapeDirty) rebuildBody(*b);
    }
    // The rebuilt bodies have dropped their old shapes by now, so the retired ones can be freed.
    retiredShapes_.clear();

    // Bodies: those queued (moved, re-layered, told to move, or still settling from the step
    // before) and the awake dynamic ones, in the order they were added. Any other body keeps still
    // and has nothing to do.
    visitedBodies_.clear();
    std::swap(visitedBodies_, queuedBodies_);
    const auto& inBullet = dynamics_->getNonStaticRigidBodies();
    for (int i = 0; i < inBullet.size(); ++i) {
        BodyRecord* b = static_cast<ProxyTag*>(inBullet[i]->getUserPointer())->body;
        // Queued bodies still carry their flag at this point, which keeps an awake one from being
        // visited twice. The flags are cleared after this loop so that syncBody can queue a body
        // for the next step.
        if (!b->queued && b->tag.motion == Motion::Dynamic && inBullet[i]->isActive()) {
            b->queued = true;
            visitedBodies_.push_back(b);
        }
    }
    sortByIndex(visitedBodies_);
    for (BodyRecord* b : visitedBodies_) b->queued = false;
    kinematicMoves_.clear();
    for (BodyRecord* b : visitedBodies_) syncBody(*b, seconds);
}

// Prepares one body for the step: layer, then placement by game code, then requested moves, which
// therefore win over it. Drag and the velocity kept for contact events use the outcome.
void PhysicsWorld::syncBody(BodyRecord& b, float seconds) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    const int layer = b.owner->layer();
    if (layer != b.tag.layer) {
        // Re-added so its pairs are filtered by the new layer.
        b.tag.layer = layer;
        if (b.inBulletWorld) {
            removeObjectFromWorld(body);
            addBodyToWorld(b);
        }
    }
    const uint64_t stamp = b.owner->transform().changeStamp();
    bool moved = false;
    if (stamp != b.seenStamp) {
        // Placed by game code: a teleport, with no sweep.
        b.seenStamp = stamp;
        body.setCenterOfMassTransform(poseOf(rb.transform()));
        if (b.tag.motion == Motion::Dynamic) body.activate(true);
        moved = true;
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
        // A request for just one of position and rotation keeps the other as it is.
        const btTransform current = body.getWorldTransform();
        const btTransform target(b.hasMoveRotation ? toBullet(b.moveRotation) : current.getRotation(),
                                 b.hasMovePosition ? toBullet(b.movePosition) : current.getOrigin());
        if (b.tag.motion == Motion::Kinematic) {
            body.setWorldTransform(target);  // Bullet derives the sweep velocity from the last pose
            // Listed so that the write-back copies the target to the transform; the request flags
            // stay set until then.
            kinematicMoves_.push_back(&b);
        } else {
            body.setCenterOfMassTransform(target);
            body.activate(true);
            b.hasMovePosition = b.hasMoveRotation = false;
        }
        moved = true;
    }
    if (moved) {
        stir(b.tag);
        placeRiders(b);
    }
    if (b.tag.motion == Motion::Dynamic && body.isActive()) {
        // Takes off a share of the speed: drag 2 over 0.02 s leaves 0.96 of it. The clamp stops a
        // body with very high drag, where 1 - 100 * 0.02 = -1 would throw it backwards.
        if (rb.drag_ > 0) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - rb.drag_ * seconds));
        if (rb.angularDrag_ > 0)
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1 - rb.angularDrag_ * seconds));
        b.velocityBeforeStep = fromBullet(body.getLinearVelocity());
    } else {
        // A kinematic body's speed comes from the distance to its previous pose: 0.1 m in 0.02 s
        // is 5 m/s. Sleeping bodies and unmoved ones get zero.
        b.velocityBeforeStep = b.tag.motion == Motion::Kinematic && moved && seconds > 0
                                   ? (fromBullet(body.getWorldTransform().getOrigin()) -
                                      fromBullet(body.getInterpolationWorldTransform().getOrigin())) /
                                         seconds
                                   : Vector3{};
    }
    // Bullet derives a kinematic body's velocity from its last two poses as the step starts; one
    // it does not hold gets the same here.
    const bool keptOut = !b.inBulletWorld && b.tag.motion == Motion::Kinematic;
    // The call derives the velocity and then makes the current pose the last one. A body that
    // moved once thus needs a second call in the next step to return to zero; after that it is
    // skipped while resting.
    if (keptOut && seconds > 0 &&
        !(b.tag.resting && body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero()))
        body.saveKinematicState(seconds);
    // A body that had a velocity this step is looked at again next step, when it may have none.
    if (b.velocityBeforeStep != Vector3{} ||
        (keptOut && !(body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero())))
        queue(b);
}

// Copies Bullet's poses to the transforms. Kinematic moves and awake dynamic bodies are separate
// sets, so no body is written twice.
void PhysicsWorld::writeBackAfterStep() {
    // What Bullet moved: the awake dynamic bodies and this step's kinematic moves.
    writtenBack_ = kinematicMoves_;
    const auto& inBullet = dynamics_->getNonStaticRigidBodies();
    for (int i = 0; i < inBullet.size(); ++i) {
        BodyRecord* b = static_cast<ProxyTag*>(inBullet[i]->getUserPointer())->body;
        if (b->tag.motion == Motion::Dynamic && inBullet[i]->isActive()) writtenBack_.push_back(b);
    }
    sortByIndex(writtenBack_);
    for (BodyRecord* record : writtenBack_) {
        BodyRecord& b = *record;
        btRigidBody& body = *b.body;
        b.hasMovePosition = b.hasMoveRotation = false;
        Transform& t = b.owner->transform();
        const btTransform& pose = body.getWorldTransform();
        // Setting the transform notifies its watchers and queues records for the next step. The
        // stamps noted below let that sync tell Bullet's movement from a teleport by game code.
        t.setPositionAndRotation(fromBullet(pose.getOrigin()), fromBullet(pose.getRotation()).normalized());
        // We moved these ourselves: nothing to sync back next step.
        b.seenStamp = t.changeStamp();
        stir(b.tag);
        // Colliders below the body moved with it, so their stamps are brought along; riders also
        // need their own objects moved to the new pose.
        for (ColliderRecord* s : b.solids) s->seenStamp = s->owner->transform().changeStamp();
        for (ColliderRecord* rider : b.riders) {
            rider->seenStamp = rider->owner->transform().changeStamp();
            placeOwnObject(*rider);
        }
    }
}

// Runs after Bullet's step, so whatever was stirred before it counted as moving throughout. A tag
// not stirred again afterwards is resting in the next step.
void PhysicsWorld::settle() {
    for (ProxyTag* tag : stirred_) {
        tag->resting = true;
        tag->stirred = false;
    }
    stirred_.clear();
}

void PhysicsWorld::step(float seconds) {
    lastStep_ = seconds;
    syncBeforeStep(seconds);
    // With 0 as the substep limit Bullet advances by exactly this time in one go, without
    // splitting or interpolating it.
    dynamics_->stepSimulation(seconds, 0, seconds);
    // What moves from here on (written back, or placed by game code) stirs again.
    settle();
    writeBackAfterStep();
    contacts_.collect(*dispatcher_);
    // Comes last so callbacks see transforms that match the step, and so the bodies and colliders
    // they remove are no longer needed by the work above.
    contacts_.deliver(world_);
}

}  // namespace engine::detail
