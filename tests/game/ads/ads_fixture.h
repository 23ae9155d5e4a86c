// A world with the ads object as the race scene's template makes it (main-thread queue, probe,
// start-up, driver, facade, analytics manager), a house-advert network with short latencies,
// a probe server on the loopback address, a save store and a preference file of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/application_version.h"
#include "game/ads/ad_constants.h"
#include "game/ads/ads_manager.h"
#include "game/ads/advert_event_pump.h"
#include "game/ads/internet_check.h"
#include "game/ads/mediation_ads_listener.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/m_constants.h"
#include "services/ads/ad_sdk.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/support/recording_analytics.h"

namespace game::test {

adsdk::FillScript quickAdScript();

struct AdsWorld : ::testing::Test {
    AdsWorld();
    ~AdsWorld() override;

    // Builds the ads object; `beforeLife` may change fields before the components wake.
    void makeAdsObject(const std::function<void(engine::GameObject&)>& beforeLife = {});
    // The network with `script`, installed (replacing one made before). With the host loop's
    // delivery, as in the browser page, the world's frames raise its events.
    adsdk::AdSdk& useScript(const adsdk::FillScript& script,
                            adsdk::EventDelivery delivery = adsdk::EventDelivery::OwnThread);
    // Runs frames of 1/60 s, pausing a millisecond of wall time between them, until `condition`
    // holds; false after `limit` of wall time.
    bool pump(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Runs frames for `seconds` of game time, pausing as pump does.
    void pumpFor(double seconds);
    // The start-up chain has loaded every advert it asks for.
    bool everythingLoaded() const;
    std::string probeUrl() const;

    engine::World world;
    std::unique_ptr<adsdk::AdSdk> sdk;
    std::unique_ptr<AdvertEventPump> eventPump;
    ::test::RecordingAnalytics analytics;
    platform_test::LoopbackServer probeServer{platform_test::LoopbackServer::Mode::Answer,
                                              platform_test::httpResponse(200, "OK", "hello")};
    std::filesystem::path folder;
    engine::GameObject* ads = nullptr;
    bool removeAdsInSave = false;
};

}  // namespace game::test
