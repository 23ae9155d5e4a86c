// The track's hazards on the busiest level (level 20: the most obstacles, two shooter groups).
//   BM_Level20Frame/0: a headless frame of the set-up race scene with its hazards at rest.
//   BM_Level20Frame/1: the same frame with every shooter firing and the obstacles of the
//                      player's lane blown apart as the measure starts (their pieces in flight).
//   BM_RaceLevel20:    the bot's whole headless race of level 20, in game seconds per wall second.
//   BM_RaceLevel3:     the same for level 3, the last level without a building.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/brannock/autoplay_bot.h"
#include "app/brannock/component_libraries.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/ai_character_controller.h"
#include "game/race/breakable_object.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 5;

// The race scene with a level set up (level 20 unless told), from an empty data directory,
// optionally with the bot.
struct RaceScene {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("brannock-hazards-bench-" + std::to_string(::getpid()));
    std::unique_ptr<app::AutoplayBot> bot;
    engine::World world;
    engine::PhysicsSystem physics{world};
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();

    explicit RaceScene(bool withBot, int level = 20) {
        app::registerAllComponents();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::overrideDataDirectory(data.string());
        engine::Random::global().setSeed(1);
        engine::UiSystem::of(world);
        if (withBot) {
            bot = std::make_unique<app::AutoplayBot>(app::AutoplayBot::Settings{.reactionSeconds = 0.3f});
            world.addSystem(bot.get());
        }
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        if (auto* store = game::PlayerDataController::Instance.get(); store && store->playerData) {
            store->playerData->currentSelectLevel = level;
            store->playerData->UnlimitedLevel = level;
        }
        world.runFrame();  // the hub's first frame sets the race up
    }
    ~RaceScene() {
        if (bot) world.removeSystem(bot.get());
        std::filesystem::remove_all(data);
    }

    // Every shooter wakes, and the player's lane's obstacles break as for the form they want.
    void stirUp() {
        game::GameManager* hub = game::GameManager::Instance.get();
        for (auto* shooter : world.findObjectsOfType<game::AiCharacterController>()) shooter->ishooting = true;
        for (auto* obstacle : world.findObjectsOfType<game::BreakableObject>()) {
            if (obstacle->transform().position().x != 0 || obstacle->IsFirehardles || obstacle->Objectype.empty())
                continue;
            auto index = game::formIndex(obstacle->Objectype.front());
            if (!hub || !index || *index >= hub->Playerlist.size()) continue;
            engine::GameObject* form = hub->Playerlist[*index].get();
            if (auto* box = form ? form->getComponent<engine::BoxCollider>() : nullptr) obstacle->onTriggerEnter(*box);
        }
    }
};

void BM_Level20Frame(benchmark::State& state) {
    engine::Log::setSink([](std::string_view) {});
    RaceScene game(false);
    if (state.range(0)) game.stirUp();
    for (auto _ : state) game.world.runFrame();
}
// 180 frames: three seconds, while the broken pieces are still flying and bullets are out.
BENCHMARK(BM_Level20Frame)->Arg(0)->Arg(1)->Iterations(180)->Unit(benchmark::kMicrosecond);

// The bot's whole race of `level`, set-up included.
void raceLevel(benchmark::State& state, int level) {
    engine::Log::setSink([](std::string_view) {});
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RaceScene game(true, level);
        std::optional<app::RaceReport> report;
        game.bot->onRace = [&report](const app::RaceReport& r) { report = r; };
        for (int i = 0; i < kFrameLimit && !report; ++i) game.world.runFrame();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!report) {
            state.SkipWithError("the race did not end");
            break;
        }
        gameSeconds += game.world.time().gameTime();
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}

void BM_RaceLevel20(benchmark::State& state) { raceLevel(state, 20); }
BENCHMARK(BM_RaceLevel20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_RaceLevel3(benchmark::State& state) { raceLevel(state, 3); }
BENCHMARK(BM_RaceLevel3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
