// Advertising figures.
// - BM_EventToReaction/0 and /1: a 60 Hz frame loop asks the advert network, at a random moment
//   inside a frame, for an interstitial whose answer is due at once; the network's handler hands
//   its reaction to the ads object's main-thread queue. /0: the network's own thread raises the
//   event (desktop); /1: the frame loop raises it (the browser page). Reported: from the ask to
//   the reaction, median and worst in milliseconds, and the most frames begun in between (1: the
//   reaction ran in the first frame after the answer).
// - BM_RaceFrame/0 and /1: headless cost of one frame of a running race (level 10, started,
//   nobody steering) with the house banner hidden (0) and on screen (1). Run with
//   --benchmark_repetitions to get medians.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "app/brannock/component_libraries.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/ads/advert_event_pump.h"
#include "game/ads/house_adverts.h"
#include "game/ads/internet_check.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/mediation_ads_listener.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/game_manager.h"
#include "services/ads/ad_sdk.h"
#include "tests/engine/platform/loopback_server.h"

namespace {

[[maybe_unused]] const bool kComponentsRegistered = (app::registerAllComponents(), true);
// The game's log lines would mix with the figures.
[[maybe_unused]] const bool kLogSilenced = (engine::Log::setSink([](std::string_view) {}), true);

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

void BM_EventToReaction(benchmark::State& state) {
    const auto delivery = state.range(0) ? adsdk::EventDelivery::HostLoop : adsdk::EventDelivery::OwnThread;
    adsdk::FillScript script;
    script.of(adsdk::AdKind::Interstitial).loadSeconds = 0;
    adsdk::AdSdk network(script, delivery);
    game::AdvertEventPump pump(network);
    engine::World world;
    if (delivery == adsdk::EventDelivery::HostLoop) world.addSystem(&pump);
    game::MainThreadQueue* queue = nullptr;
    {
        engine::World::Construction batch(world);
        queue = &world.createObject("Ads").addComponent<game::MainThreadQueue>();
    }
    world.runFrame(1.0f / 60);
    auto dispatcher = queue->dispatcher();
    int frameCount = 0;  // main thread only
    Clock::time_point askedAt, handledAt;
    int handledFrame = 0;
    bool handled = false;
    adsdk::FullScreenHandlers handlers;
    handlers.loaded = [&] {
        dispatcher->post([&] {
            handledAt = Clock::now();
            handledFrame = frameCount;
            handled = true;
        });
    };
    network.interstitial().addListener(handlers);
    std::mt19937 random(7);
    std::vector<double> latencies;
    int worstFrames = 0;
    auto nextFrame = Clock::now() + kFrame;
    for (auto _ : state) {
        handled = false;
        // Somewhere inside a frame.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 16000));
        askedAt = Clock::now();
        const int askedFrame = frameCount;
        network.interstitial().load();
        while (!handled) {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += kFrame;
            ++frameCount;
            world.runFrame(1.0f / 60);
        }
        const double ms = std::chrono::duration<double, std::milli>(handledAt - askedAt).count();
        state.SetIterationTime(ms / 1000);
        latencies.push_back(ms);
        worstFrames = std::max(worstFrames, handledFrame - askedFrame);
        nextFrame = Clock::now() + kFrame;
    }
    world.removeSystem(&pump);
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["worst_ms"] = latencies.back();
    state.counters["worst_frames"] = worstFrames;
}
BENCHMARK(BM_EventToReaction)->Arg(0)->Arg(1)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The race scene as the game loads it, with the default advert script and a probe that answers,
// racing level 10 once the banner is up.
struct AdvertisedRace {
    AdvertisedRace() {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("brannock-ads-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::overrideDataDirectory(dir.string());
        engine::Random::global().setSeed(7);
        game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(probe.port()) + "/");
        adsdk::AdSdk::install(&network);
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        engine::UiSystem::of(world);
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        if (auto* store = game::PlayerDataController::Instance.get(); store && store->playerData) {
            store->playerData->currentSelectLevel = 10;
            store->playerData->UnlimitedLevel = 10;
        }
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!network.display().bannerVisible && Clock::now() < deadline) {
            world.runFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (game::GameManager* hub = game::GameManager::Instance.get()) hub->StartGamePlay();
    }
    ~AdvertisedRace() { adsdk::AdSdk::install(nullptr); }
    adsdk::AdSdk network{adsdk::FillScript::fromFile(std::string(BRANNOCK_ASSETS_DIR) + "/ads/house_adverts.json")};
    platform_test::LoopbackServer probe{platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", "")};
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();
    engine::World world;
    engine::PhysicsSystem physics{world};
};

void BM_RaceFrame(benchmark::State& state) {
    auto race = std::make_unique<AdvertisedRace>();
    game::MediationAdsListener* driver = game::MediationAdsListener::instance.get();
    game::GameManager* hub = game::GameManager::Instance.get();
    if (!driver || !hub || !race->network.display().bannerVisible || !hub->raceStarted()) {
        state.SkipWithError("the race did not start with the banner loaded");
        return;
    }
    const bool bannerUp = state.range(0) != 0;
    if (!bannerUp) driver->HideBannerAd();
    race->world.runFrame(1.0f / 60);
    game::HouseAdverts* house = game::HouseAdverts::instance.get();
    if (!house || house->bannerUp() != bannerUp) {
        state.SkipWithError("the banner is not as asked");
        return;
    }
    for (auto _ : state) race->world.runFrame(1.0f / 60);
    if (!hub->raceStarted() || house->bannerUp() != bannerUp) state.SkipWithError("the race or the banner changed");
}
// 600 frames: ten seconds of racing, well before anyone reaches the finish.
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
