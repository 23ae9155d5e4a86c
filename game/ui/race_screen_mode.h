// Which of the race screen's controls are up: before the start, the menu's (store, how to play,
// settings, retry, rate, share, exit); from the start on, only the pause control, so nothing
// but the race's own figures and buttons covers the sky and the track ahead; and the power-ups
// only while the race runs (from the start until it is decided) on a level with a building to
// knock down.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class RaceScreenMode : public engine::Component {
public:
    engine::Handle<engine::GameObject> menuControls;
    engine::Handle<engine::GameObject> racingControls;
    engine::Handle<engine::GameObject> powerUpControls;

    void update() override;

    static void reflect(engine::TypeBuilder<RaceScreenMode>& type);
};

}  // namespace game
