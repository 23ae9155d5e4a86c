// A walker: each physics step it moves its character controller forward at `playerSpeed` and
// lets it fall under `gravityValue`, stopping the fall while it stands on the ground.
#pragma once

#include "engine/core/reflection.h"
#include "engine/physics/character_controller.h"

namespace game {

class charactercontroller : public engine::Component {
public:
    engine::Handle<engine::CharacterController> controller;
    bool groundedPlayer = false;
    float playerSpeed = 2;
    float gravityValue = -9.81f;

    void fixedUpdate() override;
    engine::Vector3 velocity() const { return velocity_; }

    static void reflect(engine::TypeBuilder<charactercontroller>& type);

private:
    engine::Vector3 velocity_{};
};

}  // namespace game
