// Headless frame cost of the race scene while the result screen is up with its needle
// swinging, against the same scene on the race screen before the start.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/brannock/component_libraries.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/race/game_manager.h"
#include "game/ui/needle.h"

namespace {

struct RaceScene {
    RaceScene() {
        app::registerAllComponents();
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "brannock-result-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::overrideDataDirectory(dir.string());
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        engine::UiSystem::of(world);
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        world.runFrames(3);
    }
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();
    engine::World world;
    engine::PhysicsSystem physics{world};
};

void BM_RaceScreenFrame(benchmark::State& state) {
    RaceScene scene;
    for (auto _ : state) scene.world.runFrame(1.0f / 60);
}
BENCHMARK(BM_RaceScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_ResultScreenFrame(benchmark::State& state) {
    RaceScene scene;
    game::GameManager* hub = game::GameManager::Instance.get();
    hub->OnGameComplete();
    scene.world.runFrame(1.0f / 60);
    // The result screen is up within one frame of the result call, its needle swinging.
    game::Needle* needle = scene.world.findObjectOfType<game::Needle>(false);
    if (!hub->gameOverMenu->activeInHierarchy() || !needle || !needle->canRotate) {
        state.SkipWithError("the result screen did not come up within one frame");
        return;
    }
    for (auto _ : state) scene.world.runFrame(1.0f / 60);
}
BENCHMARK(BM_ResultScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
