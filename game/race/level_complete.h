// The finish trigger: decides the race when the player enters it, a loss when a rival entered
// first. Only the player's first entry counts.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class levelcomplete : public engine::Component {
public:
    bool IsFail = false;
    engine::Handle<engine::GameObject> wineffect;
    engine::Handle<engine::GameObject> FailEffect;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    void waitFinshgame();
    void waitFailgame();

    static void reflect(engine::TypeBuilder<levelcomplete>& type);
};

}  // namespace game
