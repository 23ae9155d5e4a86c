/*
 * Loads the saved choices into the toggles and turns the player's presses into engine settings and
 * saved values. onEnable stops game time and fills the toggles without running their handlers; the
 * Switch methods press a toggle, and its Toggle handler applies the change. Sound and vibration
 * are handled at once, while quality goes through qualityPause and changeQuality. onDisable starts
 * time again unless a tutorial needs it stopped.
 */
#include "game/ui/setting_menu_manger.h"

#include "engine/audio/source/audio_engine.h"
#include "engine/core/world.h"
#include "engine/render/quality_settings.h"
#include "game/shared/menu_hub.h"
#include "game/race/vibration_setting.h"
#include "game/shared/shown.h"
#include "game/ui/save_record.h"
#include "game/ui/sound_and_quality.h"

namespace game {

void SettingMenuManger::reflect(engine::TypeBuilder<SettingMenuManger>& type) {
    type.field("toggleSound", &SettingMenuManger::toggleSound)
        .field("toggleQuality", &SettingMenuManger::toggleQuality)
        .field("toggleVibration", &SettingMenuManger::toggleVibration)
        .field("qualityDialog", &SettingMenuManger::qualityDialog)
        .field("count", &SettingMenuManger::count)
        .operation("ToggleSound", &SettingMenuManger::ToggleSound)
        .operation("ToggleQuality", &SettingMenuManger::ToggleQuality)
        .operation("SwitchSound", &SettingMenuManger::SwitchSound)
        .operation("SwitchQuality", &SettingMenuManger::SwitchQuality)
        .operation("ToggleVibration", &SettingMenuManger::ToggleVibration)
        .operation("SwitchVibration", &SettingMenuManger::SwitchVibration);
}
void SettingMenuManger::onEnable() {
    PlayerDataSerializeable* record = currentRecord();
    // Without a record there is nothing to show, so the pop-up leaves time running and the toggles
    // as they are.
    if (!record) return;
    world().time().setTimeScale(0);
    ++count;
    // Showing the saved choice is not a change by the player: no handler runs, nothing saves.
    if (engine::Toggle* sound = toggleSound.get()) sound->setIsOnWithoutNotify(record->isSoundOn);
    if (engine::Toggle* quality = toggleQuality.get()) quality->setIsOnWithoutNotify(record->isHighQuality);
    if (engine::Toggle* vibration = toggleVibration.get()) vibration->setIsOnWithoutNotify(vibrationOn());
    // Hides a notice that may still be showing from an earlier quality change.
    show(qualityDialog, false);
}

void SettingMenuManger::onDisable() {
    // A tutorial stop keeps the game frozen after the pop-up closes.
    MenuHub* hub = MenuHub::current();
    engine::GameObject* tutorial = hub ? hub->tutorialPanel() : nullptr;
    // A missing hub or panel counts as no tutorial, so time restarts.
    if (!(tutorial && tutorial->activeInHierarchy())) world().time().setTimeScale(1);
}

void SettingMenuManger::ToggleSound() {
    engine::Toggle* sound = toggleSound.get();
    PlayerDataSerializeable* record = currentRecord();
    if (!sound) return;
    // The volume follows the toggle even without a record; only the saving needs one.
    engine::AudioEngine::instance().setMasterVolume(sound->isOn() ? 1.0f : 0.0f);
    if (!record) return;
    record->isSoundOn = sound->isOn();
    saveCurrentRecord();
}

void SettingMenuManger::SwitchSound() {
    if (engine::Toggle* sound = toggleSound.get()) sound->press();
}

void SettingMenuManger::ToggleVibration() {
    if (engine::Toggle* vibration = toggleVibration.get()) setVibrationOn(vibration->isOn());
}

void SettingMenuManger::SwitchVibration() {
    if (engine::Toggle* vibration = toggleVibration.get()) vibration->press();
}

void SettingMenuManger::SwitchQuality() {
    if (engine::Toggle* quality = toggleQuality.get()) quality->press();
}

void SettingMenuManger::ToggleQuality() {
    show(qualityDialog, true);
    // The switch itself waits in a routine, so that the notice can appear first.
    startRoutine(qualityPause());
}

// Real time, because the game is paused while the pop-up is open.
engine::Routine SettingMenuManger::qualityPause() {
    // The loop below waits at least one frame however long that frame takes, and may overshoot the
    // 0.1 seconds by part of a frame.
    double end = world().time().realTime() + 0.1;
    do {
        co_await engine::NextFrame{};
    } while (world().time().realTime() < end);
    changeQuality();
}

void SettingMenuManger::changeQuality() {
    engine::Toggle* quality = toggleQuality.get();
    // A missing toggle counts as low quality, and that is also what gets saved.
    bool high = quality && quality->isOn();
    engine::QualitySettings::setQualityLevel(high ? kHighQualityLevel : kLowQualityLevel);
    show(qualityDialog, false);
    if (PlayerDataSerializeable* record = currentRecord()) {
        record->isHighQuality = high;
        saveCurrentRecord();
    }
    // Resumes the game although the pop-up is still open.
    applyQualityChange();
}

}  // namespace game
