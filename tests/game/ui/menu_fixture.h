// A small headless scene for the menu tests: objects built in a batch (so designer fields are
// set before the components come to life) and a clock stepped in short frames.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/platform/data_directory.h"
#include "engine/ui/label.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_controller.h"
#include "game/data/store/register_components.h"
#include "game/ui/register_components.h"

namespace game::test {

struct MenuFixture : ::testing::Test {
    MenuFixture() {
        registerMenuComponents(engine::TypeRegistry::instance());
        registerStoreComponents(engine::TypeRegistry::instance());
    }

    engine::World world;

    // A world's end calls no component back, so its looping sounds would play on in the
    // process-wide mixer into the next test: stop them first.
    ~MenuFixture() override {
        for (auto* source : world.findObjectsOfType<engine::AudioSource>(true)) source->Stop();
        if (!saveDirectory.empty()) {
            engine::overrideDataDirectory("");
            std::filesystem::remove_all(saveDirectory);
        }
    }

    // The save store over a fresh record in a private directory, holding `coins`.
    PlayerDataController& makeStore(int coins) {
        saveDirectory = std::filesystem::temp_directory_path() / ("brannock-menus-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDirectory);
        std::filesystem::create_directories(saveDirectory);
        engine::overrideDataDirectory(saveDirectory.string());
        auto& store = object("PlayerDataController").addComponent<PlayerDataController>();
        store.playerData->TotalCoin = coins;
        return store;
    }
    // The record as the save file holds it now.
    PlayerDataSerializeable savedRecord() const {
        SaveFileLoad loaded = loadSaveFile(saveDirectory.string() + "/GameStateqmr.Gd");
        EXPECT_EQ(loaded.status, SaveFileLoad::Status::Loaded) << loaded.error;
        return loaded.record;
    }

    std::filesystem::path saveDirectory;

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
