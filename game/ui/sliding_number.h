// The rolling number display: moves the shown amount linearly towards a target, covering
// animationTime of the whole change per second of game time (it stands still while the game is
// paused). The race screen's coin counter and the reward wheel's counter are these.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/label.h"
#include "game/shared/rolling_counter.h"

namespace game {

class SlidingNumber : public engine::Component, public RollingCounter {
public:
    engine::Handle<engine::Label> numberText;
    float animationTime = 0;  // designer value: fraction of the change per second
    float initialNumber = 0;
    float desiredNumber = 0;
    float currentNumber = 0;

    // Shows `value` at once; the label changes with the next roll.
    void SetDefault(float value) override;
    // Rolls from what is shown now to `value`.
    void SetNumber(float value);
    // Rolls by `value` from the current target; the target never goes below 0.
    void AddToNumber(float value);

    void update() override;

    static void reflect(engine::TypeBuilder<SlidingNumber>& type);
};

}  // namespace game
