// Building a level of N sections per lane (three lanes, road and water in turn) when it is
// switched on: wall time per build and per section. Linear building keeps the time per section
// flat from 100 to 1,000 sections per lane.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/brannock/component_libraries.h"
#include "engine/core/world.h"
#include "game/levels/level.h"
#include "game/levels/track_layout.h"

namespace {
namespace fs = std::filesystem;

// An absolute path passes through the asset directory, so the level file can live in /tmp while
// its templates come from the game's assets.
std::string writeLevel(int sectionsPerLane) {
    std::string lane = "[";
    for (int i = 0; i < sectionsPerLane; ++i)
        lane += std::string(i ? ", " : "") + (i % 2 ? "[\"water\", 12]" : "[\"road\", 12]");
    lane += "]";
    const fs::path file = fs::temp_directory_path() / ("brannock-bench-level-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(sectionsPerLane) + ".json");
    std::ofstream(file)
        << R"({"difficultyDelay": [1, 2], "colours": {"road": "#111", "roadBorder": "#222", "water": "#333",
        "waterBorder": "#444", "bikeTrack": "#555"}, "buttons": ["Car", "Boat"], "lanes": {"lane1": )"
        << lane << R"(, "player": )" << lane << R"(, "lane2": )" << lane << "}}";
    return file.string();
}

void BuildLevel(benchmark::State& state) {
    app::registerAllComponents();
    const int sections = static_cast<int>(state.range(0));
    const std::string file = writeLevel(sections);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        engine::GameObject& root = world->createObject("Level");
        root.setActive(false);
        auto& track = root.addComponent<game::TrackLayout>();
        track.layoutFile = file;
        root.addComponent<game::Level>();
        state.ResumeTiming();
        root.setActive(true);  // reads the file (cached after the first time) and builds the track
        if (!track.built()) state.SkipWithError("the level was not built");
        state.PauseTiming();
        world.reset();  // teardown is not part of building
        state.ResumeTiming();
    }
    fs::remove(file);
    state.counters["sections"] = 3.0 * sections;
    state.counters["per_section"] =
        benchmark::Counter(3.0 * sections, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BuildLevel)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
