// A whole race scene for the hub: a catalogue of 16 levels with their spawn points, eight
// player forms and eight rival forms per lane (with bodies, so they can drive), the race
// screen's labels and panels, both menus and the pop-ups. The scene is built by a scene source,
// so a reload builds it afresh while the save store and the race state carry over.
#pragma once

#include <array>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/label.h"
#include "game/levels/levels_manager.h"
#include "game/shared/rolling_counter.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {

// Stands in for the rolling coin counter: only its three numbers matter to the hub.
struct CounterProbe : engine::Component, RollingCounter {
    // Starting at -1 keeps a counter the hub never set apart from one set to a balance of 0.
    float initialNumber = -1, desiredNumber = -1, currentNumber = -1;
    void SetDefault(float value) override { initialNumber = desiredNumber = currentNumber = value; }
};

// Level numbers run from 1 to this value, and positions in the catalogue from 0 to one less.
inline constexpr int kCatalogueLevels = 16;
inline constexpr int kCarIndex = static_cast<int>(VehicleType::Car) - 1;

// Where level i (1-based) puts the player and the two rivals.
inline engine::Vector3 playerSpawn(int level) { return {0, 0, 100.0f * static_cast<float>(level)}; }
// The lanes run 4 units to either side of the player. Levels start 100 units apart, so a racer's z
// shows which level it was placed on: level 3 starts at z 300.
inline engine::Vector3 lane1Spawn(int level) { return {-4, 0, 100.0f * static_cast<float>(level)}; }
inline engine::Vector3 lane2Spawn(int level) { return {4, 0, 100.0f * static_cast<float>(level)}; }

// The objects of one build of the race scene.
struct RaceScene {
    // The pointers do not own anything; the objects belong to the world. A reload overwrites this
    // struct in place, so a reference to it then shows the new objects, while pointers copied out
    // of it earlier still name the old ones.
    GameManager* hub = nullptr;
    LevelsManager* catalogue = nullptr;
    std::vector<PlayerController*> players;
    std::vector<AiController*> lane1, lane2;
    engine::GameObject *instruction = nullptr, *loading = nullptr, *howToPlay = nullptr, *removeAdsMarker = nullptr;
    engine::GameObject *raceScreen = nullptr, *resultScreen = nullptr;
    // Indexed by the value of SubMenuNames.
    std::array<engine::GameObject*, kSubMenuCount> popups{};
    engine::Label *levelLabel = nullptr, *nextLevelLabel = nullptr, *coinsLabel = nullptr;
    CounterProbe* counter = nullptr;
};

// Builds the race scene on request and remembers the latest build.
class RaceSceneSource : public engine::SceneSource {
public:
    int sceneCount() const override { return 1; }
    std::string sceneName(int) const override { return "race"; }
    void populate(engine::World& world, int) override {
        // Counting the builds lets a test tell a reload, which raises the number, from a restart
        // in place, which does not.
        ++loads;
        scene = build(world);
    }

    int loads = 0;
    RaceScene scene;
    int startForm = kCarIndex;  // DefultPlyer_index of the next build

private:
    RaceScene build(engine::World& world) const {
        RaceScene s;
        // Makes a named object and sets its active state; the reference stays usable because the
        // world owns the object.
        auto object = [&world](const std::string& name, bool active = true) -> engine::GameObject& {
            engine::GameObject& o = world.createObject(name);
            o.setActive(active);
            return o;
        };
        auto point = [&](const std::string& name, engine::Vector3 at) {
            engine::GameObject& o = object(name);
            o.transform().setPosition(at);
            return &o;
        };
        s.catalogue = &object("levels").addComponent<LevelsManager>();
        // The loop counts from 1 for names and spawn points, so level i lands at position i - 1 of
        // Levels.
        for (int i = 1; i <= kCatalogueLevels; ++i) {
            // Levels start switched off, so one that is on later was switched on by the hub.
            auto& level = object("level " + std::to_string(i), false).addComponent<Level>();
            level.spawnPoint = point("spawn", playerSpawn(i));
            level.Lane1Aispwnpoint = point("lane 1 spawn", lane1Spawn(i));
            level.Lane2Aispwnpoint = point("lane 2 spawn", lane2Spawn(i));
            // The finish lies 60 units ahead of the player's spawn, short of the next level: level
            // 1 runs from z 100 to 160 and level 2 begins at 200.
            level.FinshPoint = point("finish", playerSpawn(i) + engine::Vector3{0, 0, 60});
            s.catalogue->Levels.emplace_back(&level);
        }
        // The three lists are filled in step, so one index names the same form for the player and
        // for both lanes.
        for (int value = 1; value <= 8; ++value) {
            s.players.push_back(&racer<PlayerController>(object("player form", false), value));
            s.lane1.push_back(&racer<AiController>(object("lane 1 form", false), value));
            s.lane2.push_back(&racer<AiController>(object("lane 2 form", false), value));
        }
        // The car alone among the player forms gets an audio source; the tests watch it being held
        // off until the race starts.
        s.players[kCarIndex]->gameObject().addComponent<engine::AudioSource>();
        // Several panels begin in the opposite state to the one expected after set-up: the
        // instruction hidden, the loading screen and the marker shown. A set-up that did nothing
        // would therefore be noticed.
        s.instruction = &object("instruction", false);
        s.loading = &object("loading");
        s.howToPlay = &object("how to play", false);
        s.removeAdsMarker = &object("remove-ads marker");
        s.raceScreen = &object("race screen");
        s.resultScreen = &object("result screen", false);
        for (size_t i = 0; i < s.popups.size(); ++i) s.popups[i] = &object("popup " + std::to_string(i), false);
        s.levelLabel = &object("level label").addComponent<engine::Label>();
        s.nextLevelLabel = &object("next level label").addComponent<engine::Label>();
        s.coinsLabel = &object("coins label").addComponent<engine::Label>();
        s.counter = &object("coin counter").addComponent<CounterProbe>();

        // The hub's object is already active here, so its fields are filled after activation. That
        // is early enough because the race is set up on the hub's first frame.
        s.hub = &object("hub").addComponent<GameManager>();
        GameManager& hub = *s.hub;
        for (size_t i = 0; i < s.players.size(); ++i) {
            hub.Playerlist.emplace_back(&s.players[i]->gameObject());
            hub.Lane1Ailist.emplace_back(s.lane1[i]);
            hub.Lane2Ailist.emplace_back(s.lane2[i]);
        }
        hub.DefultPlyer_index = startForm;
        hub.gameplayInstruction = s.instruction;
        hub.loading = s.loading;
        hub.HowToplay = s.howToPlay;
        hub.removeAdsBtnDummy = s.removeAdsMarker;
        // The order matters: the race screen stands for GAME_PLAY and the result screen for
        // GAME_OVER.
        hub.menusList = {s.raceScreen, s.resultScreen};
        // Same order as popups, so a SubMenuNames value finds the same object in both lists.
        for (engine::GameObject* popup : s.popups) hub.subMenusList.emplace_back(popup);
        hub.currentLevel = s.levelLabel;
        hub.nextLevel = s.nextLevelLabel;
        hub.totalStars = s.coinsLabel;
        hub.goldValueSlider = s.counter;
        return s;
    }

    template <class Racer>
    static Racer& racer(engine::GameObject& object, int form) {
        object.addComponent<engine::BoxCollider>();
        // Without gravity a racer stays exactly on its spawn point until something drives it,
        // which the position checks rely on.
        object.addComponent<engine::Rigidbody>().setUseGravity(false);
        auto& animator = object.addComponent<engine::Animator>();
        // The tests tell what a racer is doing by the names of these states.
        for (const char* state : {"Idle", "Run", "Fail"}) {
            engine::AnimatorState named;
            named.name = state;
            animator.states.push_back(named);
        }
        auto& r = object.addComponent<Racer>();
        r.VehicleType = static_cast<VehicleType>(form);
        // The branch is chosen at compile time because the two racer types name their animator
        // field differently; with a plain if, neither type would compile.
        if constexpr (std::is_same_v<Racer, PlayerController>)
            r.Playranimator = &animator;
        else
            r.Aianimator = &animator;
        return r;
    }
};

// The race scene loaded at build index 0; its first frame has not run yet.
class HubRace : public RaceWorld {
protected:
    // The scene is built here, but the first frame is left to the test, which can still change the
    // save record before the hub reads it.
    void SetUp() override {
        RaceWorld::SetUp();
        world.setSceneSource(&source);
        world.loadSceneNow(0);
    }
    RaceScene& scene() { return source.scene; }
    // Read again after a reload, this gives the new hub; a reference taken earlier still means the
    // old one.
    GameManager& race() { return *source.scene.hub; }
    PlayerDataSerializeable& record() { return *store->playerData; }
    // The 0-based positions of the levels that are switched on.
    std::vector<size_t> levelsOn() {
        // A result of {0} means that level 1 alone is on.
        std::vector<size_t> on;
        for (size_t i = 0; i < scene().catalogue->Levels.size(); ++i)
            if (scene().catalogue->Levels[i]->gameObject().activeSelf()) on.push_back(i);
        return on;
    }
    static void expectAt(engine::Component& c, engine::Vector3 at, const char* what) {
        // The tolerance allows for rounding only; a racer that has begun to drive is far outside
        // it.
        engine::Vector3 p = c.transform().position();
        EXPECT_NEAR(p.x, at.x, 1e-4) << what;
        EXPECT_NEAR(p.y, at.y, 1e-4) << what;
        EXPECT_NEAR(p.z, at.z, 1e-4) << what;
    }

    RaceSceneSource source;
    engine::PhysicsSystem physics{world};
};

}  // namespace game::testing
