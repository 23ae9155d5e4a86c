// The settings pop-up: pauses the game while open, shows the saved sound, quality and
// vibration choices, and applies and saves a change of any. A quality change shows a notice for a tenth of a
// second of real time first, then switches the level and resumes the game.
#pragma once

#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/ui/toggle.h"

namespace game {

class SettingMenuManger : public engine::Component {
public:
    engine::Handle<engine::Toggle> toggleSound;
    engine::Handle<engine::Toggle> toggleQuality;  // on means high quality
    engine::Handle<engine::Toggle> toggleVibration;  // a short vibration on each form change
    engine::Handle<engine::GameObject> qualityDialog;
    int count = 2;  // times opened, from 2; nothing reads it

    void onEnable() override;
    void onDisable() override;

    void ToggleSound();
    void ToggleQuality();
    void ToggleVibration();
    // A key's press on either switch: flips it as a tap does, so its handler above runs.
    void SwitchSound();
    void SwitchQuality();
    void SwitchVibration();

    static void reflect(engine::TypeBuilder<SettingMenuManger>& type);

private:
    engine::Routine qualityPause();
    void changeQuality();
};

}  // namespace game
