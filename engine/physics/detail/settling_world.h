// Bullet's world with the work that objects at rest do not need taken out, and the narrow-phase
// callback that goes with it. What "at rest" means is kept in each object's ProxyTag.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine::detail {

// Whether an object has kept still since the step before. A dynamic body rests once Bullet has
// put it to sleep and the step before did not move it.
bool resting(const btCollisionObject& object);

// A pair whose two sides have kept still since its last narrow phase keeps what that found (its
// manifold and contact points), so a standing building or a row of fixed obstacles costs no
// collision tests while nothing comes near.
void narrowPhaseUnlessResting(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Objects at rest keep their bounding boxes as they are, and a kinematic body that has stood
// still since its last step keeps its zero velocity.
class SettlingWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar step) override;
};

}  // namespace engine::detail
