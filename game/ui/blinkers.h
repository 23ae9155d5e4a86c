// Two blinkers the designer attaches to draw the eye: a label that flashes for as long as it is
// active, and an object that flashes a few times and ends hidden.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/label.h"

namespace game {

class BlinkText : public engine::Component {
public:
    engine::Handle<engine::Label> flashingText;

    void onEnable() override;

    static void reflect(engine::TypeBuilder<BlinkText>& type);

private:
    engine::Routine blink();
};

class BlinkObject : public engine::Component {
public:
    engine::Handle<engine::GameObject> Object;  // the object that flashes
    int maxCount = 3;

    void onEnable() override;

    static void reflect(engine::TypeBuilder<BlinkObject>& type);

private:
    engine::Routine blink();

    int blinks_ = 0;
};

}  // namespace game
