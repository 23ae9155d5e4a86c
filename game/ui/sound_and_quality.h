// Applying the saved sound and graphics-quality settings: the master volume, the quality
// level (3 for high quality, 0 for low) and the return to normal speed. The hub applies them at
// the start of every race; the settings pop-up after a quality change.
#pragma once

#include "engine/core/reflection.h"
#include "game/shared/sound_switch.h"

namespace game {

constexpr int kHighQualityLevel = 3;
constexpr int kLowQualityLevel = 0;

// Sound on or off, then the saved quality, then normal speed.
void applySoundAndQuality(bool isOn);
// Low quality again when that is the saved choice, and normal speed.
void applyQualityChange();

// Carries the two as operations for bindings, and is the hub's SoundSwitch, set at every race
// set-up.
class SoundQualitySwitch : public engine::Component, public SoundSwitch {
public:
    void ToggleSound(bool isOn) override { applySoundAndQuality(isOn); }
    void OnQualityChange() { applyQualityChange(); }

    static void reflect(engine::TypeBuilder<SoundQualitySwitch>& type) {
        type.operation("ToggleSound", &SoundQualitySwitch::ToggleSound)
            .operation("OnQualityChange", &SoundQualitySwitch::OnQualityChange);
    }
};

}  // namespace game
