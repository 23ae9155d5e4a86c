// The physics step of a headless destruction race: the game scene with the bot, which presses
// one power-up once the level's building is in view and plays the race to its result. Every
// physics step of the race is timed (the physics system's step: body sync, the Bullet step,
// write-back and the contact and trigger callbacks they raise), and the worst and the median
// are printed per power-up, from the start press to the result screen; "worst from 1 s" also leaves
// out the first second (the level's track and building joining the physics world), which the
// race without a power-up shares.
//
//   destruction_race_steps [level=20] [runs=3]
//
// Figures only; it never fails on time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

#include "app/brannock/autoplay_bot.h"
#include "app/brannock/component_libraries.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collision_matrix.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/game_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's processor time in ms: unlike the wall clock it does not count the time the thread
// was preempted, which on a shared machine adds a scheduler slice (about 4 ms) now and then.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Stamps before and after the physics system's step: systems step in the order they joined.
struct StepClock : engine::FrameSystem {
    bool isEnd = false;
    StepClock* start = nullptr;
    Clock::time_point began;
    double beganCpu = 0;
    std::vector<double>* samples = nullptr;
    std::vector<double>* cpuSamples = nullptr;
    bool recording = true;
    void physicsStep(engine::World&, float) override {
        if (!recording) return;
        if (!isEnd) {
            began = Clock::now();
            beganCpu = threadMilliseconds();
            return;
        }
        samples->push_back(std::chrono::duration<double, std::milli>(Clock::now() - start->began).count());
        cpuSamples->push_back(threadMilliseconds() - start->beganCpu);
    }
};

struct RaceSteps {
    std::vector<double> steps;
    std::vector<double> cpuSteps;
    app::RaceReport report;
    bool finished = false;
    int bodiesAtMost = 0;
};

RaceSteps race(app::AutoplayBot::PowerUps powerUp, int level) {
    auto data = std::filesystem::temp_directory_path() / ("brannock-destruction-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::overrideDataDirectory(data.string());
    engine::Random::global().setSeed(1);
    engine::Log::setSink([](std::string_view) {});

    RaceSteps result;
    StepClock before, after;
    after.isEnd = true;
    after.start = &before;
    after.samples = &result.steps;
    after.cpuSamples = &result.cpuSteps;
    app::AutoplayBot::Settings settings;
    settings.reactionSeconds = 0.3f;
    settings.powerUps = powerUp;
    app::AutoplayBot bot(settings);
    bot.onRace = [&](const app::RaceReport& r) {
        if (!result.finished) result.report = r;
        result.finished = true;
    };
    {
        engine::World world;
        world.addSystem(&before);
        engine::PhysicsSystem physics(world);
        world.addSystem(&after);
        engine::UiSystem::of(world);
        world.addSystem(&bot);
        engine::BuildIndex scenes = engine::BuildIndex::fromFile();
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        if (auto* store = game::PlayerDataController::Instance.get()) {
            store->playerData->currentSelectLevel = level;
            store->playerData->UnlimitedLevel = level;
        }
        for (int frame = 0; frame < 60 * 150 && !result.finished; ++frame) {
            world.runFrame();
            // The result screen ends the race; what follows is the next level's set-up.
            if (auto* hub = game::GameManager::Instance.get();
                hub && hub->currentMenuName == game::MenuNames::GAME_OVER)
                before.recording = after.recording = false;
            if (!after.recording) continue;
            result.bodiesAtMost = std::max(result.bodiesAtMost, static_cast<int>(physics.bodyCount()));
        }
        world.removeSystem(&bot);
        world.removeSystem(&before);
        world.removeSystem(&after);
    }
    std::filesystem::remove_all(data);
    return result;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    app::registerAllComponents();
    const int level = argc > 1 ? std::atoi(argv[1]) : 20;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    struct Choice {
        app::AutoplayBot::PowerUps powerUp;
        const char* name;
    };
    const Choice choices[] = {{app::AutoplayBot::PowerUps::None, "none"},
                              {app::AutoplayBot::PowerUps::Tornado, "tornado"},
                              {app::AutoplayBot::PowerUps::Lightning, "lightning"},
                              {app::AutoplayBot::PowerUps::Gorilla, "gorilla"}};
    std::printf("level %d, %d runs each; physics step in ms (median of the runs' figures)\n", level, runs);
    for (const Choice& c : choices) {
        std::vector<double> worst, worstAfterSetUp, worstCpu, middle;
        RaceSteps last;
        for (int r = 0; r < runs; ++r) {
            last = race(c.powerUp, level);
            worst.push_back(*std::max_element(last.steps.begin(), last.steps.end()));
            worstCpu.push_back(*std::max_element(last.cpuSteps.begin(), last.cpuSteps.end()));
            constexpr size_t kSetUpSteps = 50;  // 1 s of 0.02 s steps
            worstAfterSetUp.push_back(last.steps.size() > kSetUpSteps
                                          ? *std::max_element(last.steps.begin() + kSetUpSteps, last.steps.end())
                                          : 0);
            middle.push_back(median(last.steps));
        }
        std::printf(
            "%-9s worst %.3f ms (processor time %.3f ms), worst from 1 s %.3f ms (runs %.3f-%.3f), "
            "median %.3f ms, %zu steps, bodies at most %d: %s\n",
            c.name, median(worst), median(worstCpu), median(worstAfterSetUp),
            *std::min_element(worstAfterSetUp.begin(), worstAfterSetUp.end()),
            *std::max_element(worstAfterSetUp.begin(), worstAfterSetUp.end()), median(middle), last.steps.size(),
            last.bodiesAtMost, last.finished ? app::describe(last.report).c_str() : "no result");
    }
}
