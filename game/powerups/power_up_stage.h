// Puts a power-up's scene (tornado, lightning, gorilla) at the level's building each time it is
// switched on, so one scene object serves every level: the scene's origin goes to the building's
// origin, turned (with faceTrack) so that its +x axis points from the building toward the track,
// or left unturned for a scene laid out the same for both sides. With no building in the level
// the scene stays where it stands.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class PowerUpStage : public engine::Component {
public:
    bool faceTrack = true;

    void onEnable() override;

    static void reflect(engine::TypeBuilder<PowerUpStage>& type);
};

}  // namespace game
