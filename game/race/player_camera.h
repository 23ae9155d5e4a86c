// The chase camera: follows the active player form's camera point with critically damped
// smoothing, pulling back up to 5 units while the racer moves.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class PlayerController;

class Playercamera : public engine::Component {
public:
    engine::Handle<engine::GameObject> target;
    float smoothTime = 0.3f;
    engine::Vector3 tempoffset{};

    void awake() override;
    void lateUpdate() override;

    void TargetReset(PlayerController* racer);
    // Puts the camera on its follow point at once, the smoothing at rest. A race set up in place
    // starts where the last one ended, a whole track away: gliding back from there, the camera
    // would frame the start from too close for the first second.
    void placeAtTarget();

    engine::Vector3 offset() const { return offset_; }

    static void reflect(engine::TypeBuilder<Playercamera>& type);

private:
    engine::Vector3 velocity_{};
    engine::Vector3 offset_{};
};

// Moves `current` toward `goal` like a critically damped spring that settles in about
// `smoothTime`; `velocity` carries the spring's state between calls.
engine::Vector3 smoothDamp(engine::Vector3 current, engine::Vector3 goal, engine::Vector3& velocity, float smoothTime,
                           float deltaTime);

}  // namespace game
