// What the levels and the power-ups ask of the hub: a level announces that it was switched on
// and that its first frame runs, the power-ups' camera flight starts where the chase camera is,
// and the gorilla's blow starts the building's collapse count. The hub (GameManager) installs
// itself when it wakes; without one every step that needs it is skipped.
#pragma once

#include "game/shared/current_part.h"

namespace game {

class Playercamera;

class RaceHub {
public:
    virtual ~RaceHub() = default;

    // A level was switched on: the chase camera comes up.
    virtual void OnLevelEnabled() = 0;
    // A level's first frame: one of the race's tunes plays.
    virtual void OnLevelStarted() = 0;
    // Every registered building piece is released and the destruction counter counts up.
    virtual void ExplodeLightingByWait() = 0;
    // The camera that follows the player, or nullptr.
    virtual Playercamera* chaseCamera() const = 0;

    // The installed hub, or nullptr.
    static RaceHub* current() { return current_.get(); }
    template <class Hub>
    static void install(Hub* hub) {
        current_.set(hub, hub);
    }

private:
    static inline CurrentPart<RaceHub> current_;
};

}  // namespace game
