// Contacts between two boxes that both stand square to the world's axes, as most of a race's do
// (a racer on a straight stretch of track). Bullet's box-box test works for any two rotations:
// it tries fifteen separating axes and multiplies out both rotations. For two unrotated boxes the
// nine edge-against-edge axes can neither separate them nor be the shallowest (each is the matching
// face axis with a little more added to the boxes' reach), so only the three face axes are tried
// and the rotations drop out. Every number that reaches a contact is worked out by the same
// operations, in the same order, as in Bullet's test, so the contacts come out bit for bit the same.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

class btPersistentManifold;

namespace engine::detail {

// Adds the contacts between two unrotated boxes (half sizes with margin, centres) to `result`, as
// Bullet's box-box test would. False, with nothing added, where Bullet's own test must decide.
bool alignedBoxContacts(const btVector3& centreA, const btVector3& halfA, const btVector3& centreB,
                        const btVector3& halfB, btDiscreteCollisionDetectorInterface::Result& result);

// Bullet's box-box collision algorithm, taking the path above when both boxes are unrotated.
class AlignedBoxesAlgorithm : public btActivatingCollisionAlgorithm {
public:
    AlignedBoxesAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1);
    ~AlignedBoxesAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    bool ownManifold_ = false;
    btPersistentManifold* manifold_ = nullptr;
};

}  // namespace engine::detail
