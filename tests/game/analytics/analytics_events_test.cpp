/*
 * Checks what the game's analytics components send to the analytics service and what they only
 * write to the log. Each test drives a component in a small world, then compares the recorded
 * events and captured log lines with the full expected lists, so an extra event or line fails as
 * surely as a missing one. The components register themselves in static instance records that
 * outlive a world, and the fixture therefore clears these after each test. The later tests follow
 * one such record through creation on demand, scene loads and a lost entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application_version.h"
#include "game/analytics/analytics_event_script.h"
#include "game/analytics/analytics_manager.h"
#include "game/analytics/oskel_analysis_manager.h"
#include "game/analytics/register_components.h"
#include "tests/support/recording_analytics.h"

namespace game {
namespace {

using engine::GameObject;
using engine::World;
using Type = OskelAnalysisManager::AnalyticsType;
using test::SentEvent;

// A scene source that places one AnalyticsManager per load, as a designer's scene would.
struct SceneWithAnalyticsManager : engine::SceneSource {
    int sceneCount() const override { return 1; }
    std::string sceneName(int) const override { return "race"; }
    void populate(World& world, int) override { world.createObject("Analytics").addComponent<AnalyticsManager>(); }
};

struct AnalyticsTest : ::testing::Test {
    // The test framework builds a new fixture for each test, so this registration is repeated
    // within one run and has to tolerate that.
    AnalyticsTest() { registerAnalyticsComponents(engine::TypeRegistry::instance()); }

    World world;
    test::RecordingAnalytics analytics;
    engine::LogCapture log;

    // Runs while the world is still alive. The records are static, so a test that left one set
    // would hand the next test a component of a world that is gone.
    void TearDown() override {
        OskelAnalysisManager::Instance.reset();
        AnalyticsEventScript::instance.reset();
        AnalyticsManager::instance.reset();
    }
    // Each call adds another object and leaves the earlier ones in the world, which owns them; the
    // returned reference is good for as long as that object lives.
    OskelAnalysisManager& manager(Type type) {
        auto& made = world.createObject("Ads").addComponent<OskelAnalysisManager>();
        made.analyticsType = type;  // after activation, which resets it
        return made;
    }
};

TEST_F(AnalyticsTest, EachBackendSendsOrLogsAsItShould) {
    const std::string version = engine::applicationVersion();
    using Call = std::function<void(OskelAnalysisManager&)>;
    const Call banner = [](OskelAnalysisManager& m) { m.AdAnalysis("ADMOB_BANNER"); };
    const Call mini = [](OskelAnalysisManager& m) { m.miniEvents("spin"); };
    const Call firebase = [](OskelAnalysisManager& m) { m.LogFirebaseEvent("ADMOB_BANNER"); };
    struct Case {
        const char* what;
        Type type;
        Call call;
        std::vector<SentEvent> sent;
        std::vector<std::string> logged;
    };
    // Only the engine type reaches the recorder, and only through AdAnalysis and miniEvents. NONE
    // logs one line for each of the three calls, while the other pairings leave no trace in either
    // list. The banner event uses the application version as its parameter key, the mini event the
    // fixed key "Events".
    const std::vector<Case> cases = {
        {"banner, engine", Type::ENGINE_ANALYTICS, banner, {{"Ads_Analysis", {{version, "ADMOB_BANNER"}}}}, {}},
        {"banner, none", Type::NONE, banner, {}, {"No analytics sent"}},
        {"banner, firebase", Type::FIREBASE, banner, {}, {}},
        {"banner, facebook", Type::FACEBOOK, banner, {}, {}},
        {"mini, engine", Type::ENGINE_ANALYTICS, mini, {{"Mini_Events", {{"Events", "spin"}}}}, {}},
        {"mini, none", Type::NONE, mini, {}, {"No analytics sent"}},
        {"mini, facebook", Type::FACEBOOK, mini, {}, {}},
        {"firebase log, none", Type::NONE, firebase, {}, {"No analytics sent"}},
        {"firebase log, engine", Type::ENGINE_ANALYTICS, firebase, {}, {}},
        {"firebase log, firebase", Type::FIREBASE, firebase, {}, {}},
    };
    for (const Case& c : cases) {
        OskelAnalysisManager& m = manager(c.type);
        // Cleared after the manager is made, so that neither its creation nor the previous case
        // counts towards this one.
        analytics.events.clear();
        log.clear();
        c.call(m);
        EXPECT_EQ(analytics.events, c.sent) << c.what;
        EXPECT_EQ(log.lines(), c.logged) << c.what;
    }
}

TEST_F(AnalyticsTest, ActivationSwitchesToTheEngineServiceAndTheLastCreatedIsInstance) {
    OskelAnalysisManager& first = manager(Type::NONE);
    OskelAnalysisManager& second = manager(Type::FACEBOOK);
    EXPECT_EQ(OskelAnalysisManager::Instance.get(), &second);
    EXPECT_TRUE(first.gameObject().persistent());
    // Switching the object off and on runs the activation again, which turns FACEBOOK back into
    // ENGINE_ANALYTICS.
    second.gameObject().setActive(false);
    second.gameObject().setActive(true);
    EXPECT_EQ(second.analyticsType, Type::ENGINE_ANALYTICS);
    second.AdAnalysis("ADMOB_BANNER");
    // With FACEBOOK the same call sends nothing, as the table above shows, so one event proves
    // that the new type is really used.
    EXPECT_EQ(analytics.events.size(), 1u);
}

TEST_F(AnalyticsTest, VersionedEventCarriesTheDictionaryAndLogsItsBareName) {
    auto& script = world.createObject("Events").addComponent<AnalyticsEventScript>();
    EXPECT_EQ(AnalyticsEventScript::instance.get(), &script);
    script.AddEngineEvent("LevelStart", {{"level", "3"}, {"form", "Boat"}});
    script.Eventlog("level_", 12);
    // Two calls but one event: Eventlog joins its text and number into a log line and sends
    // nothing.
    ASSERT_EQ(analytics.events.size(), 1u);
    // The version suffix is spelt out here rather than taken from applicationVersion(), so a
    // change of the suffix has to be made here too.
    EXPECT_EQ(analytics.events[0], (SentEvent{"LevelStart_v1.4", {{"level", "3"}, {"form", "Boat"}}}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"EventNameLevelStart", "level_12"}));
    world.runFrame();  // its first frame keeps it across scene loads
    EXPECT_TRUE(script.gameObject().persistent());
}

TEST_F(AnalyticsTest, TheCatalogueAcceptsEveryCallAndSendsNothing) {
    AnalyticsManager& m = *AnalyticsManager::Instance();
    m.LevelStatus(AnalyticsManager::levelState::LEVEL_ENDED, 4);
    m.rewarded_watch(AnalyticsManager::rewardedstate::DOUBLE_COINS, 2, 7);
    m.inAppPurchaseAnalytics("remove_ads", true);
    m.characterDeath(3, 5);
    // Calls by name must find their operation both with arguments and without; the result tells
    // whether the call was accepted.
    EXPECT_TRUE(m.callOperation("HouseAds_SpecificGameEvent_Click", {engine::Value("house"), engine::Value("tap")}));
    EXPECT_TRUE(m.callOperation("MatchesWon"));
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnalyticsTest, InstanceMakesTheObjectWhenNoneExistsAndKeepsItAcrossLoads) {
    SceneWithAnalyticsManager scene;
    world.setSceneSource(&scene);
    AnalyticsManager* made = AnalyticsManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "AnalyticsManager");
    EXPECT_TRUE(made->gameObject().persistent());
    EXPECT_EQ(AnalyticsManager::Instance(), made);

    // The scene's own copy arrives second and removes its object; the first stays.
    world.loadSceneNow(0);
    // The duplicate's object is still there until the frame ends, so the search below needs this
    // frame first.
    world.runFrame();
    EXPECT_EQ(world.find("Analytics"), nullptr);
    EXPECT_EQ(AnalyticsManager::instance.get(), made);
    world.loadScene(0);
    world.runFrames(2);  // the load ends the first frame; the copy's object goes at the end of the next
    EXPECT_EQ(AnalyticsManager::Instance(), made);
    // Two loads brought two copies in, and the count shows that neither stayed beside the
    // persistent one.
    EXPECT_EQ(world.findObjectsOfType<AnalyticsManager>().size(), 1u);
}

TEST_F(AnalyticsTest, InstanceFindsTheOneInTheScene) {
    SceneWithAnalyticsManager scene;
    world.setSceneSource(&scene);
    world.loadSceneNow(0);
    GameObject* placed = world.find("Analytics");
    ASSERT_NE(placed, nullptr);
    AnalyticsManager::instance.reset();  // as if its record were lost: the search finds it
    EXPECT_EQ(AnalyticsManager::Instance(), placed->getComponent<AnalyticsManager>());
    // Instance() gives the objects it makes this name, so its absence shows that the existing
    // component was found and none created.
    EXPECT_EQ(world.find("AnalyticsManager"), nullptr);
}

}  // namespace
}  // namespace game
