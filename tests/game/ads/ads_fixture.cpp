/*
 * Runs the advert components against a scripted ad SDK, with a temporary data folder and a local
 * probe server for each test. The constructor clears static state left by earlier tests and
 * installs a quick script; a test that wants another calls useScript before makeAdsObject, so that
 * the components meet the SDK that stays. pump and pumpFor then run frames, which also drive the
 * event pump under host-loop delivery. The destructor takes down the objects before the pump and
 * the overrides.
 */
#include "tests/game/ads/ads_fixture.h"

#include <unistd.h>
#include <thread>

#include "engine/platform/data_directory.h"
#include "game/ads/ad_constants.h"
#include "game/ads/main_thread_queue.h"
#include "game/ads/mediation_initialization.h"
#include "game/ads/register_components.h"
#include "game/analytics/oskel_analysis_manager.h"
#include "game/analytics/register_components.h"
#include "game/data/store/player_data_controller.h"
#include "game/data/store/register_components.h"
#include "game/device/register_components.h"
#include "game/race/m_constants.h"

namespace game::test {

adsdk::FillScript quickAdScript() {
    adsdk::FillScript script;
    script.startSeconds = 0.01;
    script.eventSeconds = 0.002;
    for (auto& kind : script.kinds) {
        kind.loadSeconds = 0.01;
        kind.showSeconds = 0.05;
        // Kept below showSeconds, which leaves 0.03 s in which a full-screen advert can be closed
        // before its end.
        kind.closableAfterSeconds = 0.02;
    }
    return script;
}

AdsWorld::AdsWorld() {
    engine::TypeRegistry& types = engine::TypeRegistry::instance();
    registerAdsComponents(types);
    registerAnalyticsComponents(types);
    registerDeviceComponents(types);
    registerStoreComponents(types);
    // The process id separates test programs running side by side and the counter separates tests
    // within one: the third test of process 4000 gets a name ending in 4000-3. Ids are reused, so
    // an old folder of that name is deleted first.
    static int count = 0;
    folder = std::filesystem::temp_directory_path() /
             ("brannock-ads-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::overrideDataDirectory(folder.string());
    AdConstants::usePreferenceFile((folder / "preferences.json").string());
    AdConstants::resetState();
    MConstants::adViewed = false;
    MConstants::ISNATIVE_AD_LOADED = false;
    InternetCheck::overrideProbeUrl(probeUrl());
    useScript(quickAdScript());
}

AdsWorld::~AdsWorld() {
    // The world's objects go first: the driver's views belong to the network.
    for (engine::GameObject* object : {ads})
        if (object) world.destroy(*object);
    // Gives the world a frame to finish with the destroyed object while the SDK and its pump still
    // exist.
    world.runFrame();
    if (eventPump) world.removeSystem(eventPump.get());
    InternetCheck::overrideProbeUrl("");
    AdConstants::usePreferenceFile((folder / "unused.json").string());
    engine::overrideDataDirectory("");
    // The overload taking an error code reports failure without throwing, which matters because an
    // exception leaving a destructor ends the program.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string AdsWorld::probeUrl() const { return "http://127.0.0.1:" + std::to_string(probeServer.port()) + "/"; }

adsdk::AdSdk& AdsWorld::useScript(const adsdk::FillScript& script, adsdk::EventDelivery delivery) {
    // The pump refers to the current SDK and the world holds a plain pointer to the pump, so it is
    // unhooked and freed before the SDK is replaced. With other delivery modes eventPump stays
    // null.
    if (eventPump) world.removeSystem(eventPump.get());
    eventPump.reset();
    sdk = std::make_unique<adsdk::AdSdk>(script, delivery);
    adsdk::AdSdk::install(sdk.get());
    if (delivery == adsdk::EventDelivery::HostLoop) {
        eventPump = std::make_unique<AdvertEventPump>(*sdk);
        world.addSystem(eventPump.get());
    }
    return *sdk;
}

void AdsWorld::makeAdsObject(const std::function<void(engine::GameObject&)>& beforeLife) {
    auto& store = world.createObject("SaveStore").addComponent<PlayerDataController>();  // loads at once
    store.playerData->isRemoveAds = removeAdsInSave;
    // The store above is made outside the batch, so its flag is set before the facade can read it.
    // The components below come to life together when the batch ends, after beforeLife has had its
    // chance to change them.
    engine::World::Construction batch(world);
    ads = &world.createObject("AdsManager");
    ads->addComponent<MainThreadQueue>();
    ads->addComponent<InternetCheck>();
    ads->addComponent<MediationInitialization>();
    ads->addComponent<MediationAdsListener>();
    ads->addComponent<OskelAnalysisManager>();
    ads->addComponent<AdsManager>();
    if (beforeLife) beforeLife(*ads);
}

// The condition is tested before the first frame, so one that already holds costs nothing. The
// limit is real time, while each frame advances the game by 1/60 s; the sleep gives other threads
// time to work.
bool AdsWorld::pump(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        world.runFrame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Measured in game time: 0.2 s is about 12 frames at normal speed, however long they really take.
void AdsWorld::pumpFor(double seconds) {
    double until = world.time().gameTime() + seconds;
    pump([&] { return world.time().gameTime() >= until; }, std::chrono::seconds(60));
}

// False while no driver exists, so it can be polled from the start.
bool AdsWorld::everythingLoaded() const {
    MediationAdsListener* driver = MediationAdsListener::instance.get();
    return driver && driver->isInterstitialAdAvaible && driver->isMediationRewardedAdLoaded &&
           MConstants::ISNATIVE_AD_LOADED && sdk->display().bannerVisible;
}

}  // namespace game::test
