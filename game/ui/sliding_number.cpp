/*
 * Rolls a displayed number from initialNumber to desiredNumber, with currentNumber as the value
 * between them. The setters only move these endpoints; update does the stepping and writes the
 * label.
 */
#include "game/ui/sliding_number.h"

#include "engine/core/world.h"
#include "game/ui/number_text.h"

namespace game {

void SlidingNumber::reflect(engine::TypeBuilder<SlidingNumber>& type) {
    type.field("numberText", &SlidingNumber::numberText)
        .field("animationTime", &SlidingNumber::animationTime)
        .field("initialNumber", &SlidingNumber::initialNumber)
        .field("desiredNumber", &SlidingNumber::desiredNumber)
        .field("currentNumber", &SlidingNumber::currentNumber)
        .operation("SetDefault", &SlidingNumber::SetDefault)
        .operation("SetNumber", &SlidingNumber::SetNumber)
        .operation("AddToNumber", &SlidingNumber::AddToNumber);
}
void SlidingNumber::SetDefault(float value) {
    initialNumber = value;
    desiredNumber = value;
    currentNumber = value;
}

void SlidingNumber::SetNumber(float value) {
    // Starting from the shown value keeps a roll interrupted halfway from jumping.
    initialNumber = currentNumber;
    desiredNumber = value;
}

void SlidingNumber::AddToNumber(float value) {
    initialNumber = currentNumber;
    // Builds on the target, not the shown value: two quick additions of 50 to 100 end at 200.
    float target = desiredNumber + value;
    desiredNumber = target <= 0 ? 0 : target;
}

void SlidingNumber::update() {
    // Exact comparison works because the clamps below assign desiredNumber itself.
    if (currentNumber == desiredNumber) return;
    float dt = world().time().deltaTime();
    if (initialNumber < desiredNumber) {
        // With animationTime 0.5, a change of 100 and a 0.02 s frame, the step is 1.
        currentNumber += animationTime * dt * (desiredNumber - initialNumber);
        if (currentNumber > desiredNumber) currentNumber = desiredNumber;
    } else {
        currentNumber -= animationTime * dt * (initialNumber - desiredNumber);
        if (currentNumber < desiredNumber) currentNumber = desiredNumber;
    }
    if (engine::Label* label = numberText.get()) label->setText(wholeNumberText(currentNumber));
}

}  // namespace game
