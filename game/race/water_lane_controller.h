// A trigger on a water lane: switches a collider on when a racer arrives and slows boats.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class WaterLaneController : public engine::Component {
public:
    engine::Handle<engine::GameObject> ChildCollider;

    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<WaterLaneController>& type);
};

}  // namespace game
