#include "engine/physics/detail/settling_world.h"

#include <algorithm>

#include "engine/physics/detail/records.h"

namespace engine::detail {

bool resting(const btCollisionObject& object) {
    auto* tag = static_cast<const ProxyTag*>(object.getUserPointer());
    if (!tag || !tag->resting) return false;
    const bool body = tag->collider == nullptr;
    return !(body && tag->motion == Motion::Dynamic && object.isActive());
}

namespace {
bool proxyResting(const btBroadphaseProxy* proxy) {
    return resting(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Rigid bodies change their flags and rest while in the world, and an object neither static nor
// kinematic joins the islands: both are walked every step. Other objects keep the flags they
// joined with (the physics world sets them before adding).
bool isMover(const btCollisionObject& object) {
    return btRigidBody::upcast(&object) != nullptr || !object.isStaticOrKinematicObject();
}
}  // namespace

void narrowPhaseUnlessResting(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (pair.m_algorithm && proxyResting(pair.m_pProxy0) && proxyResting(pair.m_pProxy1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void sortInWorldOrder(std::vector<btCollisionObject*>& objects) {
    std::sort(objects.begin(), objects.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
}

// Bullet's own pass gives every object an island number (movers) or -1, companion -1 and then -2
// (the rest), and a hit fraction of 1, each step; the rest were given theirs on joining.
void MoverIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    sortInWorldOrder(movers_);
    int index = 0;
    for (btCollisionObject* object : movers_) {
        if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void MoverIslands::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btCollisionObject* object : movers_) {
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

SettlingWorld::SettlingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
}

SettlingWorld::~SettlingWorld() = default;

void SettlingWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (isMover(*object)) {
        movers_.push_back(object);
        return;
    }
    object->setIslandTag(-1);
    object->setCompanionId(-2);
    object->setHitFraction(1);
    listPlaced(*object);
}

void SettlingWorld::removeCollisionObject(btCollisionObject* object) {
    forget(object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void SettlingWorld::removeRigidBody(btRigidBody* body) {
    forget(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Bullet's spare user index holds the object's place in placed_ (-1: not listed).
void SettlingWorld::listPlaced(btCollisionObject& object) {
    if (object.getUserIndex3() >= 0) return;
    object.setUserIndex3(static_cast<int>(placed_.size()));
    placed_.push_back(&object);
}

void SettlingWorld::forget(btCollisionObject* object) {
    std::erase(movers_, object);
    const int index = object->getUserIndex3();
    if (index < 0) return;
    object->setUserIndex3(-1);
    placed_[index] = placed_.back();
    placed_.pop_back();
    if (index < static_cast<int>(placed_.size())) placed_[index]->setUserIndex3(index);
}

void SettlingWorld::placed(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    btCollisionWorld::updateSingleAabb(&object);
    listPlaced(object);
}

// Bullet updates every object's box in the world's order; an object's box changes only while it
// is not resting, and those are all movers or were placed or added since the last pass.
void SettlingWorld::updateAabbs() {
    pass_.clear();
    auto due = [this](const btCollisionObject* object) {
        return (m_forceUpdateAllAabbs || object->isActive()) && !resting(*object);
    };
    for (btCollisionObject* object : movers_)
        if (due(object)) pass_.push_back(object);
    for (btCollisionObject* object : placed_) {
        object->setUserIndex3(-1);
        if (due(object)) pass_.push_back(object);
    }
    placed_.clear();
    sortInWorldOrder(pass_);
    pass_.erase(std::unique(pass_.begin(), pass_.end()), pass_.end());
    for (btCollisionObject* object : pass_) btCollisionWorld::updateSingleAabb(object);
}

void SettlingWorld::saveKinematicState(btScalar step) {
    for (btCollisionObject* object : movers_) {
        btRigidBody* body = btRigidBody::upcast(object);
        if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        if (resting(*body) && body->getLinearVelocity().isZero() && body->getAngularVelocity().isZero()) continue;
        body->saveKinematicState(step);
    }
}

// Bodies are built without Bullet's additional damping (it is only set on construction), so a body
// whose two damping factors are zero comes out of applyDamping unchanged.
void SettlingWorld::predictUnconstraintMotion(btScalar step) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (body->getLinearDamping() != 0 || body->getAngularDamping() != 0) body->applyDamping(step);
        body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
    }
}

void SettlingWorld::createPredictiveContacts(btScalar step) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            btDiscreteDynamicsWorld::createPredictiveContacts(step);
            return;
        }
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

}  // namespace engine::detail
