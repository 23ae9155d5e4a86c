// The finish trigger: decides the race when the player enters it, a loss when a rival entered
// first. Only the player's first entry counts. Once a rival from every lane in the race is home
// before the player, the race screen is told the race is lost.
#pragma once

#include <set>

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

private:
    void rivalFinished(int lane);

    std::set<int> finishedLanes_;
    bool playerFinished_ = false;
};

}  // namespace game
