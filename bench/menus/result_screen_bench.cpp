// Headless frame cost of the race scene while the result screen is up with its needle
// swinging, against the same scene on the race screen before the start; and the race screen's
// frame with what a window frame gathers from the scene besides (the draw list, the main camera
// and light, the canvases and their widgets in draw order), without drawing it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/brannock/component_libraries.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widget_order.h"
#include "game/ads/internet_check.h"
#include "game/race/game_manager.h"
#include "game/ui/needle.h"

namespace {

struct RaceScene {
    RaceScene() {
        app::registerAllComponents();
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("brannock-result-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::overrideDataDirectory(dir.string());
        // The start-up probe asks a closed port on this machine, never the internet.
        game::InternetCheck::overrideProbeUrl("http://127.0.0.1:1/");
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

void BM_RaceScreenFrameGathered(benchmark::State& state) {
    RaceScene scene;
    engine::DrawList drawList;
    size_t widgets = 0;
    for (auto _ : state) {
        scene.world.runFrame(1.0f / 60);
        drawList.gather(scene.world);
        benchmark::DoNotOptimize(engine::Camera::main(scene.world));
        benchmark::DoNotOptimize(engine::Light::main(scene.world));
        widgets = 0;
        for (engine::Canvas* canvas : engine::canvasesInDrawOrder(scene.world))
            widgets += engine::widgetsInDrawOrder(*canvas).size();
    }
    state.counters["instances"] = static_cast<double>(drawList.instanceCount());
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_RaceScreenFrameGathered)->Unit(benchmark::kMicrosecond);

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
