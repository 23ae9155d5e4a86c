// What the screens ask of the hub: its pop-ups, the data refresh and replay, and the few objects
// of the race screen they share (the tutorial panel, the coin counter, the effects source and the
// losing sound). The hub (GameManager) installs itself when it wakes; tests install a stand-in.
// Without a hub every step that needs it is skipped.
#pragma once

#include <memory>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/game_object.h"
#include "game/shared/current_part.h"

namespace game {

class MenuHub {
public:
    virtual ~MenuHub() = default;

    // Opens a pop-up by its SubMenuNames number.
    virtual void showSubMenu(int menu) = 0;
    virtual void CloseSubMenu() = 0;
    // Re-reads the save record into the race screen's counters and labels.
    virtual void RefreshData() = 0;
    virtual void ReplayGame() = 0;
    // RefreshData after `delay` seconds of game time.
    virtual void refreshDataAfter(float delay) = 0;

    virtual engine::GameObject* tutorialPanel() const = 0;
    virtual engine::Component* coinCounter() const = 0;
    virtual engine::AudioSource* effectsSource() const = 0;
    virtual std::shared_ptr<engine::AudioClipAsset> losingSound() const = 0;

    // The installed hub, or nullptr.
    static MenuHub* current() { return current_.get(); }
    // `hub` is the component that is the hub.
    template <class Hub>
    static void install(Hub* hub) {
        current_.set(hub, hub);
    }
    static void uninstall() { current_.set(nullptr, nullptr); }

private:
    static inline CurrentPart<MenuHub> current_;
};

}  // namespace game
