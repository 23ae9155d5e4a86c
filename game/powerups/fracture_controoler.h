// One piece of a fracturable building. Intact, its body is kinematic (or frozen) and its
// collider a trigger; it registers with the HUD's destruction counter and the level's collapse
// controller on its first frame and joins the floor whose volume it sits in (a built building
// joins its pieces to their floors as it makes them). OnFractureObject is the one way to break
// it: a still-intact piece counts toward the destruction percentage, and a broken piece is a free
// solid body that switches itself off 10 to 14 s later. Pieces the crusher or the building's
// release frees turn solid the same way, without counting.
#pragma once

#include "engine/core/reflection.h"
#include "engine/physics/collider.h"
#include "game/race/fracture_link.h"

namespace engine {
class Rigidbody;
}

namespace game {

class AdjacantManager;

class FractureControoler : public engine::Component, public Fracturable {
public:
    engine::Handle<AdjacantManager> adjacantManager;
    bool added = false;
    // Crusher contacts so far, shared by every piece; each piece's first frame sets it to 0.
    static inline int index = 0;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Becomes one of the floor's pieces and its child, unless it has joined a floor already.
    void joinFloor(AdjacantManager& floor);

    void OnFractureObject() override;
    // A free solid body that has left the standing building's layer, so it lands on the lot and
    // lies there as rubble: what breaking a piece, the crusher and the building's release make
    // of it (a trigger body would fall through everything).
    void becomeRubble();
    void DeActiveSelf();

    // Intact: kinematic, or every axis locked.
    bool intact() const;
    bool frozen() const;

    static void reflect(engine::TypeBuilder<FractureControoler>& type);

private:
    engine::Rigidbody* body() const;
};

}  // namespace game
