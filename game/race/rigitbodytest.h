// A trap: the player's racer that runs into it stops driving itself, drifts slowly down and
// becomes too heavy to push. The race goes on; the trap does not end the level.
#pragma once

#include "engine/core/reflection.h"
#include "engine/physics/collision.h"

namespace game {

class rigitbodytest : public engine::Component {
public:
    void onCollisionEnter(const engine::Collision& collision) override;

    static void reflect(engine::TypeBuilder<rigitbodytest>& type);
};

}  // namespace game
