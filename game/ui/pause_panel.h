// The race's pause panel: the pause control (or Escape) opens it and the race waits under it
// until RESUME (or Escape again). It holds the time scale at 0 for as long as it is up, so a
// pop-up opened from it (settings, store, how to play) that resumes the game on closing leaves
// the race waiting all the same. Closing it resumes the race unless a tutorial stop is showing.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class PausePanel : public engine::Component {
public:
    void Pause();
    void Resume();

    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void reflect(engine::TypeBuilder<PausePanel>& type);
};

}  // namespace game
