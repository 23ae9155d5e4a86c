// The process-wide sound: one mixer behind one output. Headless runs (tests, bots) use the
// silent NullAudioOutput, whose clock is game time; the window swaps in its SDL output with
// setOutput. Every world that has an AudioSource gets the engine's frame hook, which moves the
// output on by each frame's game time — so is-playing ends headless once a clip's length passes.
// Clips loaded while the output is silent hold their length only; an audible output given to
// setOutput reads the samples of those still held (a long one's when it first plays).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/core/frame_system.h"

namespace engine {

class World;

class AudioEngine {
public:
    static AudioEngine& instance();

    AudioOutput& output() { return *output_; }
    Mixer& mixer() { return output_->mixer(); }
    // Replaces the output; sources move to the new mixer when they next play. The master volume
    // carries over.
    void setOutput(std::unique_ptr<AudioOutput> output);
    // Bumped by setOutput: a source whose channel belongs to an older mixer makes a new one.
    std::uint64_t outputGeneration() const { return generation_; }

    void setMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const { return masterVolume_; }

    // Adds the per-frame hook to `world` (once; safe to repeat).
    void attach(World& world);

private:
    AudioEngine();
    class FrameHook final : public FrameSystem {
    public:
        void draw(World& world) override;
    };

    std::unique_ptr<AudioOutput> output_;
    std::uint64_t generation_ = 1;
    float masterVolume_ = 1;
    FrameHook hook_;
};

}  // namespace engine
