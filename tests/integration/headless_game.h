// The game as the headless executable runs it, for tests: a world with physics (and the
// collision matrix), the UI system and the autoplay bot, the build index's scene 0 loaded, and
// the save file kept in a fresh data directory of its own.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/brannock/autoplay_bot.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/build_index.h"
#include "game/data/record/player_data.h"

namespace integration {

class HeadlessGame {
public:
    // reactionSeconds: the bot's reaction; startLevel > 0: the save record is set to race that
    // level before the hub's first frame sets up the race.
    HeadlessGame(float reactionSeconds, int startLevel = 0,
                 app::AutoplayBot::PowerUps powerUps = app::AutoplayBot::PowerUps::None);
    ~HeadlessGame();

    engine::World& world() { return world_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

    // Runs frames until the bot reports a finished race, then takes the bot out so that nothing
    // presses the next race's start. nullopt when no race ended within maxSeconds of frames.
    std::optional<app::RaceReport> raceOnce(double maxSeconds = 150);

    // The record in the store's memory, or nullptr.
    game::PlayerDataSerializeable* record() const;

private:
    std::filesystem::path dataDirectory_;
    engine::World world_;
    engine::PhysicsSystem physics_{world_};
    std::unique_ptr<app::AutoplayBot> bot_;
    std::unique_ptr<engine::BuildIndex> scenes_;
    std::optional<app::RaceReport> report_;
};

}  // namespace integration
