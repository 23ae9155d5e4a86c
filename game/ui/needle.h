// The reward wheel's needle: swings its pivot back and forth across the wheel, driven by game
// time alone, until stopped; its angle says which segment it points at.
#pragma once

#include <functional>

#include "engine/core/reflection.h"

namespace game {

class Needle : public engine::Component {
public:
    // Told the angle where the needle stopped; optional.
    static inline std::function<void(float)> onNeedleStopped;

    engine::Handle<engine::GameObject> parent;  // the pivot that is rotated
    float maxAngle = 90;                        // degrees either side of the middle
    float rotationSpeed = 45;
    bool canRotate = false;

    void start() override;
    void update() override;

    void EnableRotation();
    // Turns the pivot to where the game time puts the swing: +maxAngle to -maxAngle and back,
    // once every maxAngle / rotationSpeed seconds.
    void Rotate();
    void Stop();
    // The needle's direction in degrees counterclockwise from +X (0 to 2 x maxAngle), read from
    // where this object sits relative to the pivot.
    float GetAngle() const;

    static void reflect(engine::TypeBuilder<Needle>& type);
};

}  // namespace game
