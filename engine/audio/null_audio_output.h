// Headless output: silent and instant. The mixer's clock is game time — each frame moves every
// voice on by the frame's game-time duration — so a clip stops "playing" once its length has
// passed in game time (looping clips keep playing), and a time scale of 0 holds sounds where
// they are, just as it holds every other game-time wait. Runs stay deterministic.
#pragma once

#include "engine/audio/audio_output.h"

namespace engine {

class NullAudioOutput final : public AudioOutput {
public:
    explicit NullAudioOutput(int sampleRate = Mixer::kDefaultSampleRate) : mixer_(sampleRate) {}

    Mixer& mixer() override { return mixer_; }
    void update(double gameSeconds) override { mixer_.advance(gameSeconds); }
    bool audible() const override { return false; }

private:
    Mixer mixer_;
};

}  // namespace engine
