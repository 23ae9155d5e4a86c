/*
 * Turns the real time since enabling into a cosine swell on the x and y scale, and restores full
 * size on disabling.
 */
#include "game/ui/pulse.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace game {

float Pulse::scaleAt(double seconds) const {
    // A period of zero or less gives a steady scale instead of a division by zero.
    if (period <= 0) return 1;
    double phase = std::fmod(seconds, static_cast<double>(period)) / period;
    float swell = 0.5f - 0.5f * static_cast<float>(std::cos(phase * 2 * engine::kPi));
    // With the defaults, 0.3 s is phase 0.25, swell 0.5 and scale 1.04.
    return 1 + (peakScale - 1) * swell;
}

void Pulse::onEnable() { startedAt_ = world().time().realTime(); }

void Pulse::onDisable() { transform().setLocalScale({1, 1, 1}); }

void Pulse::update() {
    float s = scaleAt(world().time().realTime() - startedAt_);
    transform().setLocalScale({s, s, 1});
}

void Pulse::reflect(engine::TypeBuilder<Pulse>& type) {
    type.field("peakScale", &Pulse::peakScale).field("period", &Pulse::period);
}

}  // namespace game
