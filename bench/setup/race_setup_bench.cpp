// Setting a race up, headless, on the busiest level (20), without the race itself.
//   BM_ReloadRaceScene: the running world loads the race scene again, as it does before every
//                       race after the first (the result's "No thanks" reloads it).
//   BM_FreshRaceScene:  a new world with its physics loads the race scene.
//   BM_RaceSetUp:       a new world loads the race scene and runs its first frame, which builds
//                       level 20's track, hazards and building.
// Each process reads the designer files once before it measures, as the game has when the
// next race is set up.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/brannock/component_libraries.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/data/store/player_data_controller.h"

namespace {

constexpr int kLevel = 20;

// An empty data directory for the process, so every set-up starts from a new player.
struct DataDirectory {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("brannock-setup-bench-" + std::to_string(::getpid()));
    DataDirectory() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::overrideDataDirectory(path.string());
    }
    ~DataDirectory() { std::filesystem::remove_all(path); }
};

// A world with the game's systems and the race scene loaded, set to play `kLevel` next.
struct RaceWorld {
    engine::World world;
    engine::PhysicsSystem physics{world};
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();

    RaceWorld() {
        engine::Random::global().setSeed(1);
        engine::UiSystem::of(world);
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        if (auto* store = game::PlayerDataController::Instance.get(); store && store->playerData) {
            store->playerData->currentSelectLevel = kLevel;
            store->playerData->UnlimitedLevel = kLevel;
        }
    }
};

void prepare() {
    engine::Log::setSink([](std::string_view) {});
    app::registerAllComponents();
    RaceWorld warmUp;  // reads and checks the designer files once, as the first race has
    warmUp.world.runFrame();
}

void BM_ReloadRaceScene(benchmark::State& state) {
    DataDirectory data;
    prepare();
    RaceWorld game;
    game.world.runFrame();
    for (auto _ : state) game.world.loadSceneNow(0);
}
BENCHMARK(BM_ReloadRaceScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FreshRaceScene(benchmark::State& state) {
    DataDirectory data;
    prepare();
    for (auto _ : state) {
        auto game = std::make_unique<RaceWorld>();
        state.PauseTiming();  // tearing the world down is not part of setting it up
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FreshRaceScene)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_RaceSetUp(benchmark::State& state) {
    DataDirectory data;
    prepare();
    for (auto _ : state) {
        auto game = std::make_unique<RaceWorld>();
        game->world.runFrame();  // the hub's first frame builds the level
        state.PauseTiming();     // tearing the world down is not part of setting it up
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RaceSetUp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
