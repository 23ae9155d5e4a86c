// Advertising figures.
// - BM_NetworkEventToMainThread: a loaded event raised on the advert network's thread at a random
//   moment of a 60 Hz frame loop, to its reaction run by the ads object's main-thread queue.
//   Reported: the latency's median and worst, in milliseconds and in frames begun in between.
// - BM_RaceScreenFrame/0 and /1: headless frame cost of the race scene before the start, with
//   the house banner hidden (0) and on screen (1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "app/brannock/component_libraries.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/ads/house_adverts.h"
#include "game/ads/internet_check.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/mediation_ads_listener.h"
#include "services/ads/ad_sdk.h"
#include "tests/engine/platform/loopback_server.h"

namespace {

[[maybe_unused]] const bool kComponentsRegistered = (app::registerAllComponents(), true);

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);

void BM_NetworkEventToMainThread(benchmark::State& state) {
    adsdk::FillScript script;
    script.of(adsdk::AdKind::Interstitial).loadSeconds = 0;
    adsdk::AdSdk network(script);
    engine::World world;
    game::MainThreadQueue* queue = nullptr;
    {
        engine::World::Construction batch(world);
        queue = &world.createObject("Ads").addComponent<game::MainThreadQueue>();
    }
    world.runFrame(1.0f / 60);
    auto dispatcher = queue->dispatcher();
    std::atomic<std::int64_t> raisedAt{0};
    std::int64_t handledAt = 0;
    std::atomic<int> frameCount{0};
    int raisedFrame = 0, handledFrame = 0;
    adsdk::FullScreenHandlers handlers;
    handlers.loaded = [&] {
        raisedAt = Clock::now().time_since_epoch().count();
        raisedFrame = frameCount;  // read by the main thread only after the job ran
        dispatcher->post([&] {
            handledAt = Clock::now().time_since_epoch().count();
            handledFrame = frameCount;
        });
    };
    network.interstitial().addListener(handlers);
    std::mt19937 random(7);
    std::vector<double> latencies;
    std::vector<int> framesBetween;
    auto nextFrame = Clock::now() + kFrame;
    for (auto _ : state) {
        handledAt = 0;
        // Somewhere inside a frame.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 16000));
        network.interstitial().load();
        while (handledAt == 0) {
            std::this_thread::sleep_until(nextFrame);
            nextFrame += kFrame;
            ++frameCount;
            world.runFrame(1.0f / 60);
        }
        double ms = static_cast<double>(handledAt - raisedAt.load()) / 1e6;
        state.SetIterationTime(ms / 1000);
        latencies.push_back(ms);
        framesBetween.push_back(handledFrame - raisedFrame);
        nextFrame = Clock::now() + kFrame;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["worst_ms"] = latencies.back();
    state.counters["worst_frames"] = *std::max_element(framesBetween.begin(), framesBetween.end());
}
BENCHMARK(BM_NetworkEventToMainThread)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

struct AdvertisedRaceScene {
    AdvertisedRaceScene() {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "brannock-ads-bench";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::overrideDataDirectory(dir.string());
        game::InternetCheck::overrideProbeUrl("http://127.0.0.1:" + std::to_string(probe.port()) + "/");
        adsdk::AdSdk::install(&network);
        physics.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        engine::UiSystem::of(world);
        world.setSceneSource(&scenes);
        world.loadSceneNow(0);
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!network.display().bannerVisible && Clock::now() < deadline) {
            world.runFrame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~AdvertisedRaceScene() { adsdk::AdSdk::install(nullptr); }
    adsdk::AdSdk network{adsdk::FillScript::fromFile(std::string(BRANNOCK_ASSETS_DIR) + "/ads/house_adverts.json")};
    platform_test::LoopbackServer probe{platform_test::LoopbackServer::Mode::Answer,
                                        platform_test::httpResponse(200, "OK", "")};
    engine::BuildIndex scenes = engine::BuildIndex::fromFile();
    engine::World world;
    engine::PhysicsSystem physics{world};
};

void BM_RaceScreenFrame(benchmark::State& state) {
    AdvertisedRaceScene scene;
    game::MediationAdsListener* driver = game::MediationAdsListener::instance.get();
    if (!driver || !scene.network.display().bannerVisible) {
        state.SkipWithError("the banner did not load");
        return;
    }
    const bool bannerUp = state.range(0) != 0;
    if (!bannerUp) driver->HideBannerAd();
    scene.world.runFrame(1.0f / 60);
    game::HouseAdverts* house = game::HouseAdverts::instance.get();
    if (!house || house->bannerUp() != bannerUp) {
        state.SkipWithError("the banner is not as asked");
        return;
    }
    for (auto _ : state) scene.world.runFrame(1.0f / 60);
}
BENCHMARK(BM_RaceScreenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
