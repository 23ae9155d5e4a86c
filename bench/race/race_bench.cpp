// A headless race of level 1 played by the autoplay bot, from set-up (scene load) to the bot's
// report of the result. Reports the race's game seconds per wall second and the process's peak
// resident memory (getrusage) after the races.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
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
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/ads/internet_check.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 5;  // five minutes of game time

// One race from an empty data directory; returns the game seconds it ran, or nullopt.
std::optional<double> raceLevelOne(const std::filesystem::path& dataDirectory) {
    app::registerAllComponents();
    std::filesystem::remove_all(dataDirectory);
    std::filesystem::create_directories(dataDirectory);
    engine::overrideDataDirectory(dataDirectory.string());
    // The start-up probe asks a closed port on this machine, never the internet.
    game::InternetCheck::overrideProbeUrl("http://127.0.0.1:1/");
    engine::Random::global().setSeed(1);
    std::optional<app::RaceReport> report;
    app::AutoplayBot bot({.reactionSeconds = 0.3f});
    bot.onRace = [&report](const app::RaceReport& r) { report = r; };
    engine::World world;
    engine::PhysicsSystem physics(world);
    engine::UiSystem::of(world);
    world.addSystem(&bot);
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();
    physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
    world.setSceneSource(&scenes);
    world.loadSceneNow(0);
    for (int i = 0; i < kFrameLimit && !report; ++i) world.runFrame();
    world.removeSystem(&bot);
    if (!report || !report->won) return std::nullopt;
    return world.time().gameTime();
}

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_RaceLevelOne(benchmark::State& state) {
    engine::Log::setSink([](std::string_view) {});  // the game's log lines are not the measure
    const auto dataDirectory =
        std::filesystem::temp_directory_path() / ("brannock-race-bench-" + std::to_string(::getpid()));
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::optional<double> raced = raceLevelOne(dataDirectory);
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!raced) {
            state.SkipWithError("the bot did not win level 1");
            break;
        }
        gameSeconds += *raced;
    }
    std::filesystem::remove_all(dataDirectory);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["peak_rss_MB"] = static_cast<double>(peakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_RaceLevelOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
