// A group of roadside shooters and the zone that wakes them: the first racer to enter the zone's
// trigger sets every shooter of the group firing, and the zone switches its trigger off.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "game/race/ai_character_controller.h"

namespace game {

class ActiveAicharacters : public engine::Component {
public:
    std::vector<engine::Handle<AiCharacterController>> Aishooter;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<ActiveAicharacters>& type);
};

}  // namespace game
