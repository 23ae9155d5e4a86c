// A small headless scene for the menu tests: objects built in a batch (so designer fields are
// set before the components come to life) and a clock stepped in short frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"

namespace game::test {

struct MenuFixture : ::testing::Test {
    engine::World world;

    // A world's end calls no component back, so its looping sounds would play on in the
    // process-wide mixer into the next test: stop them first.
    ~MenuFixture() override {
        for (auto* source : world.findObjectsOfType<engine::AudioSource>(true)) source->Stop();
    }

    engine::GameObject& object(const std::string& name, engine::GameObject* parent = nullptr) {
        return world.createObject(name, parent);
    }
    engine::Label& label(const std::string& name, engine::GameObject* parent = nullptr) {
        return object(name, parent).addComponent<engine::Label>();
    }
    // Runs frames of `frame` real seconds until `seconds` have passed.
    void advance(double seconds, float frame = 0.01f) {
        int frames = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < frames; ++i) world.runFrame(frame);
    }
};

}  // namespace game::test
