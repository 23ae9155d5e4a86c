#include "engine/physics/detail/settling_world.h"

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
}  // namespace

void narrowPhaseUnlessResting(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (pair.m_algorithm && proxyResting(pair.m_pProxy0) && proxyResting(pair.m_pProxy1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void SettlingWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if ((m_forceUpdateAllAabbs || object->isActive()) && !resting(*object)) updateSingleAabb(object);
    }
}

void SettlingWorld::saveKinematicState(btScalar step) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
        if (resting(*body) && body->getLinearVelocity().isZero() && body->getAngularVelocity().isZero()) continue;
        body->saveKinematicState(step);
    }
}

}  // namespace engine::detail
