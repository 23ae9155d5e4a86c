// The steering-sensitivity slider: shows the saved value (never below 0.3) and keeps the
// player's choice in the save record; a changed choice is saved when the row is switched off
// with its settings pop-up (not at every step of a drag). Nothing in the race
// reads it: the racers keep their lanes and change form by the buttons, so there is no steering
// to scale; the value is kept so that a save keeps the player's setting.
#pragma once

#include "engine/core/reflection.h"
#include "engine/ui/slider.h"

namespace game {

class SenstivityController : public engine::Component {
public:
    static constexpr float kLowestShown = 0.3f;

    float Value = 1;
    engine::Handle<engine::Slider> slr;
    bool isTutorialDone = false;  // kept for the designer; not used

    void onEnable() override;
    void onDisable() override;
    // The slider's handler.
    void onValueChanged(float value);
    // A key's step along the slider (negative: less sensitive); the slider's handler saves it.
    void Nudge(float step);
    void HideFireTutorial() {}

    static void reflect(engine::TypeBuilder<SenstivityController>& type);

private:
    float shown_ = 0;  // the record's value when the row was switched on
};

}  // namespace game
