// A gap in the track: a player who falls in drops straight down and loses the level 2 s later.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class SpaceTrackController : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void LevelFail();

    static void reflect(engine::TypeBuilder<SpaceTrackController>& type);
};

}  // namespace game
