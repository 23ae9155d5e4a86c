// Draws the eye to a control without ever hiding it: the widget swells to `peakScale` and back
// once every `period` seconds of real time (so it keeps pulsing while the game is paused), its
// caption always on it. The START control wears one.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class Pulse : public engine::Component {
public:
    float peakScale = 1.08f;
    float period = 1.2f;  // seconds of real time for one swell and back

    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The scale at `seconds` into the pulse: 1 at the start of each period, peakScale half way.
    float scaleAt(double seconds) const;

    static void reflect(engine::TypeBuilder<Pulse>& type);

private:
    double startedAt_ = 0;
};

}  // namespace game
