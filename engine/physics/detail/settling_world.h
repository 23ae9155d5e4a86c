// Bullet's world with the work that objects at rest do not need taken out, and the narrow-phase
// callback that goes with it. What "at rest" means is kept in each object's ProxyTag.
//
// Bullet walks every collision object several times a step (bounding boxes, kinematic state,
// simulation islands) although most of them, the static and kinematic colliders' own objects,
// stand still. This world keeps two short lists instead: the movers (rigid bodies and anything
// neither static nor kinematic), walked every step, and the objects placed or added since the last
// step. Each pass visits its objects in the world's order, as Bullet's own loops do, so pairs,
// islands and contacts come out the same, bit for bit.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <vector>

namespace engine::detail {

// Whether an object has kept still since the step before. A dynamic body rests once Bullet has
// put it to sleep and the step before did not move it.
bool resting(const btCollisionObject& object);

// A pair whose two sides have kept still since its last narrow phase keeps what that found (its
// manifold and contact points), so a standing building or a row of fixed obstacles costs no
// collision tests while nothing comes near.
void narrowPhaseUnlessResting(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Puts objects in the order of the world's object array (their order in Bullet's own loops).
void sortInWorldOrder(std::vector<btCollisionObject*>& objects);

// Numbers only the movers into simulation islands. Static and kinematic objects that are not
// bodies keep the island marks they were given on joining the world; nothing else changes them.
class MoverIslands : public btSimulationIslandManager {
public:
    explicit MoverIslands(std::vector<btCollisionObject*>& movers) : movers_(movers) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    std::vector<btCollisionObject*>& movers_;
};

// Objects at rest keep their bounding boxes as they are, a kinematic body that has stood still
// since its last step keeps its zero velocity, bodies with no motion threshold for continuous
// collision skip the look-ahead pose Bullet would work out for them only to throw it away, and
// bodies with no damping (drag is applied before the step, not by Bullet) skip Bullet's damping,
// which would scale their velocities by pow(1, step) = 1.
class SettlingWorld : public btDiscreteDynamicsWorld {
public:
    SettlingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);
    ~SettlingWorld() override;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

    // An object that is not a body was given a new pose: its bounding box follows now (for queries
    // before the step) and again in the step's own pass.
    void placed(btCollisionObject& object);
    // Moving a box behind the step's back would leave it out of the step's pass: use placed().
    void updateSingleAabb(btCollisionObject* object) = delete;

    void updateAabbs() override;

protected:
    void saveKinematicState(btScalar step) override;
    void predictUnconstraintMotion(btScalar step) override;
    void createPredictiveContacts(btScalar step) override;

private:
    void listPlaced(btCollisionObject& object);
    void forget(btCollisionObject* object);

    std::vector<btCollisionObject*> movers_;
    std::vector<btCollisionObject*> placed_;  // since the last pass, each once; some rest again
    std::vector<btCollisionObject*> pass_;    // scratch for updateAabbs
    MoverIslands islands_{movers_};
};

}  // namespace engine::detail
