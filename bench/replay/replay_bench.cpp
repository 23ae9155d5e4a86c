// Replays in a headless race played by the bot:
// - BM_RecordingPerFrame: the recorder's work in each frame of the race (its input phase: the
//   frame's duration and key changes, a checkpoint every 30 frames, the ghost's samples), timed
//   around that call alone; the replay's size once kept; the set-up's snapshot per race.
// - BM_GhostPerFrame: the ghost racer's update in each frame while it drives the best run, and
//   the frame's draw-list gather with the ghost's bodies among the renderers.
// Levels 1 (short, few inputs) and 20 (the longest track, hazards).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/brannock/autoplay_bot.h"
#include "app/brannock/component_libraries.h"
#include "engine/core/asset_directory.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/render/draw_list.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/ads/internet_check.h"
#include "game/data/store/player_data_controller.h"
#include "game/replay/ghost_racer.h"
#include "game/replay/race_recorder.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrameLimit = 60 * 60 * 5;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Calls a function in the input phase of every frame (after the UI system and the bot).
class EveryFrame final : public engine::FrameSystem {
public:
    explicit EveryFrame(std::function<void(engine::World&)> call) : call_(std::move(call)) {}
    void input(engine::World& world) override { call_(world); }

private:
    std::function<void(engine::World&)> call_;
};

// The race scene with the bot racing `level` in `data`.
struct RaceWorld {
    RaceWorld(const fs::path& data, int level) {
        app::registerAllComponents();
        engine::overrideDataDirectory(data.string());
        game::InternetCheck::overrideProbeUrl("http://127.0.0.1:1/");
        engine::Random::global().setSeed(1);
        bot.onRace = [this](const app::RaceReport&) { reported = true; };
        engine::UiSystem::of(world);
        world.addSystem(&bot);
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        if (auto* store = game::PlayerDataController::Instance.get(); store && store->playerData)
            store->playerData->currentSelectLevel = store->playerData->UnlimitedLevel = level;
    }
    ~RaceWorld() { world.removeSystem(&bot); }
    // Runs the race to the bot's report; `afterFrame` after each frame.
    int race(const std::function<void()>& afterFrame = {}) {
        int frames = 0;
        for (; frames < kFrameLimit && !reported; ++frames) {
            world.runFrame();
            if (afterFrame) afterFrame();
        }
        return frames;
    }
    app::AutoplayBot bot{{.reactionSeconds = 0.3f}};
    bool reported = false;
    engine::World world;
    engine::PhysicsSystem physics{world};
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();
};

fs::path freshDirectory(const char* name) {
    fs::path data = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    return data;
}

void BM_RecordingPerFrame(benchmark::State& state) {
    engine::Log::setSink([](std::string_view) {});
    const int level = static_cast<int>(state.range(0));
    double recorderSeconds = 0, frames = 0, bytes = 0, inputs = 0;
    for (auto _ : state) {
        const fs::path data = freshDirectory("brannock-replay-bench");
        game::GhostRacer::runAllowed = false;
        RaceWorld race(data, level);
        game::RaceRecorder recorder(race.world, {1, data.string(), engine::assetDirectory(), false});
        double spent = 0;
        EveryFrame timed([&](engine::World& world) {
            const auto start = Clock::now();
            recorder.input(world);
            spent += since(start);
        });
        race.world.addSystem(&timed);
        frames += race.race();
        if (const game::RaceReplay* replay = recorder.recording()) inputs += static_cast<double>(replay->inputs.size());
        race.world.removeSystem(&timed);
        recorder.finish(false);
        // The race that was reported was kept when the next one was set up: the first file.
        bytes += static_cast<double>(fs::file_size(data / "replays" / "race-000001.brr"));
        recorderSeconds += spent;
        state.SetIterationTime(spent);
        fs::remove_all(data);
    }
    state.counters["ns_per_frame"] = frames > 0 ? recorderSeconds / frames * 1e9 : 0;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["replay_bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecordingPerFrame)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GhostPerFrame(benchmark::State& state) {
    engine::Log::setSink([](std::string_view) {});
    const int level = static_cast<int>(state.range(0));
    const bool ghostShown = state.range(1) != 0;
    const fs::path data = freshDirectory("brannock-ghost-bench");
    {
        // A best run to race against.
        game::GhostRacer::runAllowed = false;
        RaceWorld race(data, level);
        game::RaceRecorder recorder(race.world, {1, data.string(), engine::assetDirectory(), false});
        race.world.addSystem(&recorder);
        race.race();
        race.world.removeSystem(&recorder);
        recorder.finish(false);
    }
    const fs::path best =
        data / "replays" / ("best-level-" + std::string(level < 10 ? "0" : "") + std::to_string(level) + ".brr");
    if (!fs::exists(best)) {
        state.SkipWithError("the bot did not win the level: no best run");
        return;
    }
    double updateSeconds = 0, gatherSeconds = 0, frames = 0, drivingFrames = 0;
    engine::DrawList drawList;
    for (auto _ : state) {
        game::GhostRacer::runAllowed = ghostShown;
        // Each race from the same data: the best run, and no record of the last race.
        const fs::path run = freshDirectory("brannock-ghost-bench-run");
        fs::copy(data / "replays", run / "replays");
        RaceWorld race(run, level);
        double spent = 0;
        race.race([&] {
            game::GhostRacer* ghost = game::GhostRacer::Instance.get();
            if (!ghost) return;
            // Once more, timed: the frame's own call has already made every change of the frame.
            auto start = Clock::now();
            ghost->update();
            spent += since(start);
            start = Clock::now();
            drawList.gather(race.world);
            gatherSeconds += since(start);
            drivingFrames += ghost->driving();
            ++frames;
        });
        updateSeconds += spent;
        state.SetIterationTime(spent);
        fs::remove_all(run);
    }
    fs::remove_all(data);
    state.counters["update_ns_per_frame"] = frames > 0 ? updateSeconds / frames * 1e9 : 0;
    state.counters["gather_us_per_frame"] = frames > 0 ? gatherSeconds / frames * 1e6 : 0;
    state.counters["driving_frames"] = benchmark::Counter(drivingFrames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GhostPerFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({20, 1})
    ->Args({20, 0})
    ->ArgNames({"level", "ghost"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
