/*
 * Drives the race hub through whole rounds: set-up from the saved record, the start, a change of
 * form, the result, and the replay that follows in place or by loading the scene again. Small
 * probes stand in for the collapse, the sound switch and the adverts and record what the hub asks
 * of them. Most tests use a fixture whose scene is already loaded, and the first frame they run
 * carries out the set-up, so a saved value has to be changed before that frame or be followed by a
 * direct ReadyToGo. Level numbers count from 1, while level objects and form indices count from 0.
 * The last two tests build a bare world to see the hub without a save store and loaded from scene
 * text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_loader.h"
#include "game/data/save_file.h"
#include "game/race/building_collapse.h"
#include "game/race/player_camera.h"
#include "game/shared/menu_adverts.h"
#include "game/shared/sound_switch.h"
#include "tests/game/race/hub_fixture.h"

namespace game::testing {

// The building collapse the hub reaches through its Instance; it counts the clearings.
struct CollapseProbe : BuildingCollapse {
    int cleared = 0;
    // Waking puts the probe where the hub looks, so a test only has to add the component to an
    // object.
    void awake() override { Instance = this; }
    void StartColapsing() override {}
    void UnFreezeAll() override {}
    void ClearObjects() override { ++cleared; }
};
// Registration is the side effect wanted here. It runs while the program's statics are set up,
// before the tests, and the reference itself is not read, hence maybe_unused.
[[maybe_unused]] static const auto& kCollapseProbeType =
    engine::TypeRegistry::instance().add<CollapseProbe>("CollapseProbe");

// The settings' sound switch, which the hub finds by type; it records the flags it is given.
struct SoundProbe : engine::Component, SoundSwitch {
    // Keeping each flag in order shows both the value passed and how often the switch was called.
    std::vector<bool> calls;
    void ToggleSound(bool isOn) override { calls.push_back(isOn); }
};

// A settings screen's own sound toggle handler takes no flag; the hub must not call it.
struct ToggleHandlerProbe : engine::Component {
    int calls = 0;
    void ToggleSound() { ++calls; }
    static void reflect(engine::TypeBuilder<ToggleHandlerProbe>& type) {
        // The method is published under the same name as the real switch's, so a hub that looked
        // it up by name would reach it and raise the count.
        type.operation("ToggleSound", &ToggleHandlerProbe::ToggleSound);
    }
};
[[maybe_unused]] static const auto& kToggleHandlerProbeType =
    engine::TypeRegistry::instance().add<ToggleHandlerProbe>("ToggleHandlerProbe");

// The advertising layer as the hub sees it: records the banner calls.
struct AdsProbe : engine::Component, MenuAdverts {
    std::vector<std::string> calls;
    // The probe is in force for as long as it lives. The destructor clears the entry, so the
    // adverts layer is not left pointing at a destroyed object when the world goes.
    AdsProbe() { install(this); }
    ~AdsProbe() override { install(nullptr); }
    bool isInterstitialAdAvaible() const override { return false; }
    void ShowGamePlayInterstitialAd() override {}
    bool isAdReady() const override { return false; }
    // Answers at once with false, so a caller waiting for the result goes on without a reward.
    void ShowRewardBasedVideo(std::function<void(bool)> onResult) override { onResult(false); }
    void RequestBanner() override { calls.push_back("RequestBanner"); }
    void setPosition(bool gameplay) override { calls.push_back(gameplay ? "setPosition true" : "setPosition false"); }
    void RemoveBanner() override { calls.push_back("RemoveBanner"); }
};

namespace {

using VT = VehicleType;

// Player, lane 1, lane 2: the same order as the spawn points in the set-up test, which pairs the
// two lists by index. The common base type is needed because players and rivals are different
// classes.
std::vector<engine::Component*> racersOf(RaceScene& s) {
    return {s.players[kCarIndex], s.lane1[kCarIndex], s.lane2[kCarIndex]};
}

TEST_F(HubRace, FreshRecordSetsUpLevelOneWithTheThreeRacersStandingOnTheirSpawnPoints) {
    // Both probes exist before the first frame, because the hub applies the saved sound setting
    // during the set-up that runs in it.
    auto& sound = world.createObject("settings").addComponent<SoundProbe>();
    auto& handler = world.createObject("settings screen").addComponent<ToggleHandlerProbe>();
    record().isSoundOn = false;
    world.runFrame();
    RaceScene& s = scene();

    EXPECT_EQ(MConstants::CurrentLevelNumber, 1);
    EXPECT_EQ(levelsOn(), std::vector<size_t>{0});
    EXPECT_EQ(s.levelLabel->text, "Level: 1");
    EXPECT_EQ(s.nextLevelLabel->text, "2");
    EXPECT_EQ(s.coinsLabel->text, std::to_string(record().TotalCoin));
    // With the initial, desired and current numbers all equal to the saved coins, the counter has
    // no distance to cover when the race opens.
    for (float n : {s.counter->initialNumber, s.counter->desiredNumber, s.counter->currentNumber})
        EXPECT_FLOAT_EQ(n, static_cast<float>(record().TotalCoin));
    EXPECT_TRUE(s.instruction->activeSelf());
    EXPECT_FALSE(s.loading->activeSelf());
    EXPECT_FALSE(s.howToPlay->activeSelf());
    EXPECT_FALSE(s.removeAdsMarker->activeSelf());
    EXPECT_EQ(sound.calls, std::vector<bool>{false}) << "the saved sound setting is applied once";
    EXPECT_EQ(handler.calls, 0);

    EXPECT_EQ(MConstants::CurrentSelectedPlayer.get(), s.players[kCarIndex]);
    EXPECT_EQ(MConstants::Ai1.get(), s.lane1[kCarIndex]);
    EXPECT_EQ(MConstants::Ai2.get(), s.lane2[kCarIndex]);
    // Each form of the three racers is already in the scene, and set-up leaves only the starting
    // one switched on. The others are marked as moving in advance, while the starting form waits
    // for StartGamePlay.
    for (size_t i = 0; i < s.players.size(); ++i) {
        const bool starting = static_cast<int>(i) == kCarIndex;
        EXPECT_EQ(s.players[i]->gameObject().activeSelf(), starting) << i;
        EXPECT_EQ(s.lane1[i]->gameObject().activeSelf(), starting) << i;
        EXPECT_EQ(s.lane2[i]->gameObject().activeSelf(), starting) << i;
        EXPECT_EQ(s.players[i]->Ismove, !starting) << "a form the player changes into drives at once";
        EXPECT_EQ(s.lane1[i]->AiLane, 1);
        EXPECT_EQ(s.lane2[i]->AiLane, 2);
    }
    EXPECT_FALSE(s.players[kCarIndex]->gameObject().getComponent<engine::AudioSource>()->enabled());

    // A full second without StartGamePlay shows that the racers are held in place, not merely
    // checked before they had time to move.
    world.runSeconds(1);
    expectAt(*s.players[kCarIndex], playerSpawn(1), "player before the start");
    expectAt(*s.lane1[kCarIndex], lane1Spawn(1), "lane 1 before the start");
    expectAt(*s.lane2[kCarIndex], lane2Spawn(1), "lane 2 before the start");
    EXPECT_EQ(stateOf(*s.players[kCarIndex]), "Idle");
    EXPECT_EQ(stateOf(*s.lane1[kCarIndex]), "Idle");
    EXPECT_EQ(stateOf(*s.lane2[kCarIndex]), "Idle");

    race().StartGamePlay();
    world.runSeconds(0.5);
    EXPECT_TRUE(s.players[kCarIndex]->gameObject().getComponent<engine::AudioSource>()->enabled());
    // Distances are measured from the spawn points, so 0.1 units is enough to tell driving from
    // standing still.
    const std::array<engine::Vector3, 3> spawns{playerSpawn(1), lane1Spawn(1), lane2Spawn(1)};
    for (size_t i = 0; i < 3; ++i) {
        engine::Component* racer = racersOf(s)[i];
        EXPECT_GT((racer->transform().position() - spawns[i]).length(), 0.1f) << "racer " << i << " drives";
    }
    EXPECT_EQ(stateOf(*s.players[kCarIndex]), "Run");
    EXPECT_EQ(stateOf(*s.lane1[kCarIndex]), "Run");
    EXPECT_EQ(stateOf(*s.lane2[kCarIndex]), "Run");
}

// Set-up starts the race state afresh in one step: the last race's win, hits, form and rivals
// are gone before the new ones are filled in.
TEST_F(HubRace, SetUpStartsTheRaceStateAfresh) {
    world.runFrame();
    RaceScene& s = scene();
    race().StartGamePlay();
    // Transformation takes an index into the forms, which is one less than the VehicleType value.
    race().Transformation(static_cast<int>(VT::Boat) - 1);
    MConstants::isPlayerWin = true;
    MConstants::TOTAL_HITS = 7;
    // Confirms that the state really differs from a fresh one; otherwise the checks after
    // ReadyToGo could pass without anything being reset.
    ASSERT_EQ(MConstants::CurrentSelectedPlayer.get(), s.players[static_cast<size_t>(VT::Boat) - 1]);

    race().ReadyToGo();
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_EQ(MConstants::TOTAL_HITS, 0);
    EXPECT_EQ(MConstants::CurrentSelectedPlayer.get(), s.players[kCarIndex]);
    EXPECT_EQ(MConstants::Ai1.get(), s.lane1[kCarIndex]);
    EXPECT_EQ(MConstants::Ai2.get(), s.lane2[kCarIndex]);

    // A start form no rival list holds leaves no rival of the last race in place.
    race().DefultPlyer_index = 99;
    race().ReadyToGo();
    EXPECT_FALSE(MConstants::Ai1) << "not the last race's rival";
    EXPECT_FALSE(MConstants::Ai2);
    EXPECT_FALSE(MConstants::CurrentSelectedPlayer);
}

// A power-up scene left running (the tornado beside the track, a camera flight that switched the
// chase camera off) ends with its race.
TEST_F(HubRace, SetUpSwitchesThePowerUpScenesOffAndTheChaseCameraOn) {
    // This frame already contains one set-up. The scenes are added after it, so the ReadyToGo
    // below is the call that has to switch them off.
    world.runFrame();
    engine::GameObject& tornado = world.createObject("Tornado");
    engine::GameObject& flight = world.createObject("CinematicCamera");
    engine::GameObject& chase = world.createObject("ChaseCamera");
    race().Currentplycam = &chase.addComponent<Playercamera>();
    race().powerUpScenes = {&tornado, &flight};
    chase.setActive(false);
    race().ReadyToGo();
    EXPECT_FALSE(tornado.activeSelf());
    EXPECT_FALSE(flight.activeSelf());
    EXPECT_TRUE(chase.activeSelf());
}

TEST_F(HubRace, DisplayedLevelNamesTheLabelsAndOpensHowToPlayOnlyAtFourAndTen) {
    world.runFrame();
    RaceScene& s = scene();
    // The numbers include both neighbours of 4 and 10, so a panel that opened one level early or
    // late would be caught.
    for (int n : {1, 3, 4, 5, 9, 10, 11, 16}) {
        record().UnlimitedLevel = n;
        // Closed by hand each time; otherwise the panel opened for 4 could still be open at 5 and
        // be taken for a wrong opening.
        s.howToPlay->setActive(false);
        race().ReadyToGo();
        EXPECT_EQ(s.howToPlay->activeSelf(), n == 4 || n == 10) << n;
        EXPECT_EQ(s.levelLabel->text, "Level: " + std::to_string(n));
        EXPECT_EQ(s.nextLevelLabel->text, std::to_string(n + 1));
    }
    // Adding 1 to the largest int would overflow, so the label for the next level has to stay at
    // INT_MAX.
    record().UnlimitedLevel = INT_MAX;  // a damaged save file
    race().ReadyToGo();
    EXPECT_EQ(s.nextLevelLabel->text, std::to_string(INT_MAX));
}

TEST_F(HubRace, AeroplaneStartRaisesAllThreeAndPutsOnlyTheRivalsDownAfterAMoment) {
    // The scene source is told to start with form 0, and the scene is loaded again so that the hub
    // sets up with it.
    source.startForm = 0;
    world.loadSceneNow(0);
    world.runFrame();
    RaceScene& s = scene();
    const engine::Vector3 up{0, 3, 0};
    ASSERT_EQ(MConstants::CurrentSelectedPlayer.get(), s.players[0]);
    expectAt(*s.players[0], playerSpawn(1) + up, "player at set-up");
    expectAt(*s.lane1[0], lane1Spawn(1) + up, "lane 1 at set-up");
    expectAt(*s.lane2[0], lane2Spawn(1) + up, "lane 2 at set-up");
    // The rivals are still 3 units up at 0.1 s and back on their spawn points by 0.2 s, so the
    // drop is delayed and not part of set-up.
    world.runSeconds(0.1);
    expectAt(*s.lane1[0], lane1Spawn(1) + up, "lane 1 still raised at 0.1 s");
    world.runSeconds(0.1);
    expectAt(*s.players[0], playerSpawn(1) + up, "player stays raised");
    expectAt(*s.lane1[0], lane1Spawn(1), "lane 1 put down");
    expectAt(*s.lane2[0], lane2Spawn(1), "lane 2 put down");
}

TEST_F(HubRace, DamagedLevelNumberOrStartFormRacesTheLevelThatIsSwitchedOn) {
    world.runFrame();
    // Zero, two negative numbers and one past the catalogue. The test does not foretell which
    // level replaces them; it reads the one that is switched on and requires the record, the
    // shared number and the three spawn points to agree with it.
    for (int selected : {0, -5, 99, INT_MIN}) {
        record().currentSelectLevel = selected;
        race().ReadyToGo();
        world.runSeconds(0.2);
        std::vector<size_t> on = levelsOn();
        ASSERT_EQ(on.size(), 1u) << selected;
        const int level = static_cast<int>(on[0]) + 1;
        EXPECT_EQ(record().currentSelectLevel, level) << "the number raced is written back for " << selected;
        EXPECT_EQ(MConstants::CurrentLevelNumber, level) << selected;
        // Only 99 gets here: a number past the end is replaced by level 11 or higher.
        if (selected > kCatalogueLevels) {
            EXPECT_GE(level, 11);
        }
        expectAt(*MConstants::CurrentSelectedPlayer, playerSpawn(level), "player");
        expectAt(*MConstants::Ai1, lane1Spawn(level), "lane 1");
        expectAt(*MConstants::Ai2, lane2Spawn(level), "lane 2");
    }
    engine::LogCapture log;
    // Index 8 is outside both the player forms and the rival forms, and each is reported in a
    // message of its own.
    race().DefultPlyer_index = 8;
    race().ReadyToGo();
    EXPECT_TRUE(log.contains("ReadyToGo: DefultPlyer_index 8 names no player form of Playerlist"));
    EXPECT_TRUE(log.contains("ReadyToGo: DefultPlyer_index 8 names no rival form of both lanes"));
}

TEST_F(HubRace, WinAdvancesBothLevelNumbersUpToFifteenThenDrawsAnyLevelButTheLast) {
    world.runFrame();
    struct Case {
        int shown, selected, nextShown, nextSelected;
    };
    // The pair 7 and 3 becomes 8 and 4, so the displayed number and the level raced move on
    // separately. A selected level of INT_MAX stays where it is, since adding 1 would overflow.
    for (Case c : {Case{1, 1, 2, 2}, Case{14, 14, 15, 15}, Case{7, 3, 8, 4}, Case{7, INT_MAX, 8, INT_MAX}}) {
        record().UnlimitedLevel = c.shown;
        record().currentSelectLevel = c.selected;
        race().OnGameComplete();
        EXPECT_EQ(record().UnlimitedLevel, c.nextShown);
        EXPECT_EQ(record().currentSelectLevel, c.nextSelected);
    }
    // Once 15 or more is displayed, the next level is drawn at random. Three hundred seeded draws
    // are collected, and the set must hold every level from 1 to the last but one and nothing
    // else, while the displayed number still rises by exactly 1.
    std::set<int> drawn;
    for (int shown : {15, 16, 40}) {
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            engine::Random::global().setSeed(seed);
            record().UnlimitedLevel = shown;
            race().OnGameComplete();
            EXPECT_EQ(record().UnlimitedLevel, shown + 1);
            drawn.insert(record().currentSelectLevel);
        }
    }
    std::set<int> allButLast;
    for (int level = 1; level < kCatalogueLevels; ++level) allButLast.insert(level);
    EXPECT_EQ(drawn, allButLast);
}

// One result and the replay that follows it: in place, or by reloading the scene.
struct NextRace {
    // Also becomes the last part of the test's name, so it may hold only letters and digits and
    // must be unique.
    const char* name;
    bool win;
    // UnlimitedLevel and currentSelectLevel as they are saved before the first race.
    int shown, selected;
    bool removeAds, rateDone;
    float delay;  // seconds from ReplayGame to the next race
    // True means that the same hub sets up the next race; false means that the scene is loaded
    // again and a new hub takes over.
    bool inPlace;
    bool rateUs;                  // the rate-us pop-up opens first
    int nextShown, nextSelected;  // 0: drawn at random
};

class NextRaceAfterResult : public HubRace, public ::testing::WithParamInterface<NextRace> {};

// Plays one result and its replay for each row of the table: result menu, first clearing of
// debris, replay, pause, next race. The record is filled before the first frame, because set-up
// reads it there.
TEST_P(NextRaceAfterResult, FollowsTheReplayAfterItsPause) {
    const NextRace& c = GetParam();
    record().UnlimitedLevel = c.shown;
    record().currentSelectLevel = c.selected;
    record().isRemoveAds = c.removeAds;
    record().isRateUSDone = c.rateDone;
    auto& collapse = world.createObject("collapse").addComponent<CollapseProbe>();
    world.runFrame();
    RaceScene& s = scene();
    // Kept to tell the two ways apart. After a reload only its address is compared with the new
    // hub; the old object is not used.
    GameManager& first = race();
    world.runSeconds(0.5);
    if (c.win) {
        // No finish line is crossed here, so the win is marked by hand before the hub is told of
        // it.
        MConstants::isPlayerWin = true;
        first.OnGameComplete();
    } else {
        first.OnGameFail();
    }
    EXPECT_TRUE(s.resultScreen->activeSelf());
    EXPECT_EQ(first.menusStack, (std::vector<MenuNames>{MenuNames::GAME_PLAY, MenuNames::GAME_OVER}));
    EXPECT_EQ(record().UnlimitedLevel, c.win ? c.shown + 1 : c.shown);
    // 1.2 s is before the clearing and 1.35 s after it, which brackets the 1.3 s.
    world.runSeconds(1.2);
    EXPECT_EQ(collapse.cleared, 0);
    world.runSeconds(0.15);
    EXPECT_EQ(collapse.cleared, 1) << "debris is cleared 1.3 s after the result";

    first.ReplayGame();
    EXPECT_EQ(first.menusStack, std::vector<MenuNames>{MenuNames::GAME_PLAY});
    EXPECT_TRUE(s.raceScreen->activeSelf());
    EXPECT_TRUE(s.loading->activeSelf());
    world.runFrame();
    EXPECT_EQ(collapse.cleared, 2) << "and again at once by the replay";

    // For a delay of 2.5 this stops at about 2.4 s, where the loading screen must still be up, and
    // the 0.15 s that follow go just past the moment.
    world.runSeconds(c.delay - 0.1);
    EXPECT_EQ(source.loads, 1);
    EXPECT_TRUE(s.loading->activeSelf()) << "nothing happens before " << c.delay << " s";
    world.runSeconds(0.15);
    if (c.inPlace) {
        EXPECT_EQ(source.loads, 1);
        EXPECT_EQ(GameManager::Instance.get(), &first);
        EXPECT_FALSE(s.loading->activeSelf());
        // Level objects are counted from 0, so nextSelected 15 means that only object 14 is on.
        EXPECT_EQ(levelsOn(), std::vector<size_t>{static_cast<size_t>(c.nextSelected - 1)});
        EXPECT_EQ(s.levelLabel->text, "Level: " + std::to_string(c.nextShown));
        EXPECT_EQ(s.popups[static_cast<size_t>(SubMenuNames::RATE_US)]->activeSelf(), c.rateUs);
        EXPECT_FALSE(MConstants::isPlayerWin) << "the new level object clears the win";
    } else {
        EXPECT_EQ(source.loads, 2);
        world.runFrame();  // the new hub's first frame
        ASSERT_NE(GameManager::Instance.get(), nullptr);
        EXPECT_NE(GameManager::Instance.get(), &first);
        // scene() is asked again here, because s belongs to the scene that was just unloaded.
        EXPECT_EQ(scene().levelLabel->text, "Level: " + std::to_string(c.nextShown));
        EXPECT_EQ(MConstants::CurrentLevelNumber, record().currentSelectLevel);
        // After a win at 15 the next level is random, so the table gives 0 and only the agreement
        // of the two level numbers above is checked.
        if (c.nextSelected) {
            EXPECT_EQ(record().currentSelectLevel, c.nextSelected);
        }
    }
    EXPECT_EQ(record().UnlimitedLevel, c.nextShown);
}

// The pause is 2.5 s in place with adverts, 0.5 s in place without them, and 1.3 s before a reload
// whatever the advert setting. The rate-us pop-up goes by the new displayed number: a win at 14
// leads to 15, a multiple of three, and opens it unless it is already done, while a win at 4 leads
// to 5 and does not. Losses reload with both numbers unchanged.
INSTANTIATE_TEST_SUITE_P(
    Hub, NextRaceAfterResult,
    ::testing::Values(NextRace{"WinAt14InPlaceWithRateUs", true, 14, 14, false, false, 2.5f, true, true, 15, 15},
                      NextRace{"WinAt14WithoutAdsIsQuicker", true, 14, 14, true, false, 0.5f, true, true, 15, 15},
                      NextRace{"WinAt14RateUsAlreadyDone", true, 14, 14, false, true, 2.5f, true, false, 15, 15},
                      NextRace{"WinAt4NoRateUsOffMultiplesOfThree", true, 4, 4, false, false, 2.5f, true, false, 5, 5},
                      NextRace{"WinAt15Reloads", true, 15, 15, false, false, 1.3f, false, false, 16, 0},
                      NextRace{"WinAt15WithoutAdsStillReloads", true, 15, 15, true, false, 1.3f, false, false, 16, 0},
                      NextRace{"LossReloadsWithNumbersKept", false, 14, 14, true, false, 1.3f, false, false, 14, 14},
                      NextRace{"LossAtOneReloads", false, 1, 1, false, false, 1.3f, false, false, 1, 1},
                      // A damaged level number is settled at set-up, so the win moves on to a level
                      // object that has not been on yet.
                      NextRace{"WinFromLevelZeroGoesOnToLevelTwo", true, 3, 0, false, true, 2.5f, true, false, 4, 2}),
    [](const ::testing::TestParamInfo<NextRace>& info) { return std::string(info.param.name); });

// A number past the catalogue races a level drawn from 11 to the last; the win after it must
// lead to a race on a level object that has not been on, in place or after a reload.
TEST_F(HubRace, WinFromPastTheCatalogueAlwaysLeadsToARaceThatCanEnd) {
    // Collects which way each seed took, so the check at the end can prove that neither branch
    // went untested.
    std::set<bool> ways;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded before the scene is loaded, because the level that replaces 99 is drawn during
        // set-up.
        engine::Random::global().setSeed(seed);
        record().UnlimitedLevel = 5;
        record().currentSelectLevel = 99;
        record().isRateUSDone = true;
        world.loadSceneNow(0);
        world.runFrame();
        GameManager& first = race();
        const std::vector<size_t> raced = levelsOn();
        ASSERT_EQ(raced.size(), 1u);
        // Index 10 is level 11, the lowest that may replace a number past the end.
        EXPECT_GE(raced[0], 10u);
        EXPECT_EQ(record().currentSelectLevel, static_cast<int>(raced[0]) + 1);
        MConstants::isPlayerWin = true;
        first.OnGameComplete();
        first.ReplayGame();
        // Long enough for either way: a reload comes after 1.3 s and an in-place restart with
        // adverts after 2.5 s.
        world.runSeconds(2.6);
        const bool inPlace = GameManager::Instance.get() == &first;
        ways.insert(inPlace);
        const std::vector<size_t> next = levelsOn();
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(record().currentSelectLevel, static_cast<int>(next[0]) + 1);
        if (inPlace) {
            EXPECT_NE(next, raced) << "an in-place restart never reuses the level just raced";
        }
        EXPECT_FALSE(MConstants::isPlayerWin) << "the next race starts undecided";
    }
    EXPECT_EQ(ways, (std::set<bool>{false, true})) << "both ways are taken over these seeds";
}

// The in-place restart onto a level object that was already on in this scene reloads instead.
TEST_F(HubRace, WinOntoALevelAlreadyRacedInThisSceneReloadsTheScene) {
    // Level 5 is on at the first set-up, then level 4 is raced in the same scene, and the win
    // leads from 4 back to 5. That level object has been used, so the restart in place that a win
    // at this stage would otherwise get is not possible.
    record().UnlimitedLevel = 7;
    record().currentSelectLevel = 5;
    world.runFrame();
    GameManager& first = race();
    record().currentSelectLevel = 4;
    first.ReadyToGo();  // level 4 raced after level 5 was on
    MConstants::isPlayerWin = true;
    first.OnGameComplete();
    ASSERT_EQ(record().currentSelectLevel, 5);
    engine::LogCapture log;
    first.ReplayGame();
    // Just past the 1.3 s pause of a reload.
    world.runSeconds(1.4);
    EXPECT_EQ(source.loads, 2);
    EXPECT_TRUE(log.contains("Level 5 has already been on in this scene; the scene is loaded again for it"));
    world.runFrame();
    // Object 4 is level 5, so the reload kept the level the win had chosen.
    EXPECT_EQ(levelsOn(), std::vector<size_t>{4});
    EXPECT_FALSE(MConstants::isPlayerWin);
}

// Form buttons work while the instruction panel is up; the form taken waits for the start.
TEST_F(HubRace, AFormTakenBeforeTheStartWaitsForIt) {
    world.runFrame();
    const int boat = static_cast<int>(VT::Boat) - 1;
    race().Transformation(boat);
    PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    ASSERT_EQ(player, scene().players[static_cast<size_t>(boat)]);
    // Where the boat stands after the change, taken as the reference both for waiting and for
    // moving off.
    const engine::Vector3 at = player->transform().position();
    world.runSeconds(1);
    EXPECT_FALSE(player->Ismove);
    EXPECT_EQ(stateOf(*player), "Idle");
    expectAt(*player, at, "the boat stands until the start");
    race().StartGamePlay();
    world.runSeconds(0.5);
    EXPECT_TRUE(player->Ismove);
    EXPECT_GT((player->transform().position() - at).length(), 0.5f) << "and moves after it";
    // The car was held at set-up as the starting form. Coming back to it after the start must not
    // bring that hold back.
    race().Transformation(kCarIndex);
    EXPECT_TRUE(MConstants::CurrentSelectedPlayer->Ismove) << "a change back to the starting form drives on";
}

TEST_F(HubRace, RetryReloadsTheSceneAtTheEndOfTheFrame) {
    world.runFrame();
    GameManager& first = race();
    // Hidden by hand, so that the next check can pass only if the retry itself shows the loading
    // screen.
    scene().loading->setActive(false);
    first.RetryGameFromGameScreen();
    EXPECT_TRUE(scene().loading->activeSelf());
    // The scene is not replaced inside the call; the load is carried out by the end of this frame,
    // and only then does a different hub answer.
    world.runFrame();
    EXPECT_EQ(source.loads, 2);
    EXPECT_NE(GameManager::Instance.get(), &first);
}

TEST_F(HubRace, ExtraGoldIsSavedAtOnceAndTheReplayFollowsOneSecondLater) {
    world.runFrame();
    GameManager& hub = race();
    const int before = record().TotalCoin;
    // The failed race puts the result menu on the stack, giving the two entries that the later
    // replay has to reduce to one.
    hub.OnGameFail();
    hub.OnPointerDown();
    EXPECT_TRUE(hub.tutorialShown());
    hub.OnClickIncrementGold();
    EXPECT_EQ(record().TotalCoin, before + 100);
    EXPECT_EQ(scene().coinsLabel->text, std::to_string(before + 100));
    // Read back from the file with no frame run since the click, so the gold was written at once
    // and does not sit only in memory.
    SaveFileLoad saved = loadSaveFile(store->saveFilePath());
    ASSERT_EQ(saved.status, SaveFileLoad::Status::Loaded);
    EXPECT_EQ(saved.record.TotalCoin, before + 100);
    // 0.95 s and then 1.05 s bracket the one-second wait before the replay.
    world.runSeconds(0.95);
    EXPECT_EQ(hub.menusStack.size(), 2u) << "the result menu stays for a second";
    EXPECT_TRUE(hub.tutorialShown());
    world.runSeconds(0.1);
    EXPECT_EQ(hub.menusStack, std::vector<MenuNames>{MenuNames::GAME_PLAY});
    EXPECT_FALSE(hub.tutorialShown()) << "the replay clears the tutorial mark";
}

TEST_F(HubRace, LossShowsThePlayersFailFace) {
    world.runFrame();
    PlayerController& player = *scene().players[kCarIndex];
    engine::GameObject& face = world.createObject("fail face");
    // Hidden first, so the face can only be showing because the loss switched it on.
    face.setActive(false);
    player.FailScreenModel = &face;
    race().OnGameFail();
    EXPECT_TRUE(face.activeSelf());
    EXPECT_EQ(stateOf(player), "Fail");
    EXPECT_TRUE(scene().resultScreen->activeSelf());
    EXPECT_FALSE(scene().raceScreen->activeSelf());
}

TEST_F(HubRace, AdFacadeHearsOfTheBannerOnActivationAndItsRemovalBeforeTheNextRace) {
    engine::GameObject& adsObject = world.createObject("ads");
    auto& ads = adsObject.addComponent<AdsProbe>();
    // Keeps the probe alive if the scene is replaced, so the adverts layer stays in place for the
    // whole test.
    world.dontDestroyOnLoad(adsObject);
    // The hub was already active when the probe was made, so it is switched off and on again to
    // have the activation's banner calls recorded.
    race().gameObject().setActive(false);
    race().gameObject().setActive(true);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"RequestBanner", "setPosition true"}));
    EXPECT_EQ(race().menusStack, std::vector<MenuNames>{MenuNames::GAME_PLAY}) << "a fresh history";
    world.runFrame();
    race().OnGameFail();
    // Drops the calls made so far; what remains to compare is the replay's own, checked before
    // another frame runs.
    ads.calls.clear();
    race().ReplayGame();
    EXPECT_EQ(ads.calls, std::vector<std::string>{"RemoveBanner"});
}

// Uses a bare world in place of the fixture, so there is no record to load. The hub must log why
// nothing is set up and get through the gold click, the win and the replay without one.
TEST(HubAlone, WithoutASaveStoreOrItsTemplateTheHubSaysSoAndSetsUpNothing) {
    engine::World world;
    engine::LogCapture log;
    auto& hub = world.createObject("hub").addComponent<GameManager>();
    world.runFrame();
    hub.OnClickIncrementGold();
    hub.OnGameComplete();
    // The gold click leads to a replay one second later, so 1.5 s is enough for it to close the
    // result menu opened by the win.
    world.runSeconds(1.5);
    EXPECT_TRUE(log.contains("GameManager: there is no save store and no playerDataTemplate to make one"));
    EXPECT_TRUE(log.contains("ReadyToGo: there is no save record; the race is not set up"));
    EXPECT_EQ(hub.menusStack, std::vector<MenuNames>{MenuNames::GAME_PLAY}) << "the replay left the result menu";
}

TEST(HubAlone, SceneFileSetsTheHubsFieldsByTheirNames) {
    // The loader finds components by their type name, so GameManager has to be registered before
    // the text is read.
    registerRaceComponents(engine::TypeRegistry::instance());
    engine::World world;
    auto roots = engine::SceneLoader(world).loadText(R"({"objects": [
        {"id": "race", "name": "race screen"},
        {"id": "result", "name": "result screen", "active": false},
        {"name": "hub", "components": [{"type": "GameManager", "fields": {
            "menusList": [{"ref": "race"}, {"ref": "result"}],
            "subMenusList": [null, {"ref": "result"}],
            "loading": {"ref": "race"},
            "currentSubMenu": "STORE", "isSubMenuVisible": true, "levelTutorialShown": true,
            "DefultPlyer_index": 3, "clickCount": 2, "subject": "Racer", "body": "Try it"}}]}]})",
                                                     "hub.json");
    // The text lists three top-level objects, returned in that order, so the hub is at index 2.
    // This is an ASSERT because the next line uses that index.
    ASSERT_EQ(roots.size(), 3u);
    GameManager* hub = roots[2]->getComponent<GameManager>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->menusList.size(), 2u);
    // The null entry keeps its place in the list. The pop-ups are looked up by their menu number,
    // so dropping it would shift the ones after it.
    EXPECT_EQ(hub->subMenusList.size(), 2u);
    EXPECT_EQ(hub->loading.get(), roots[0]);
    EXPECT_EQ(hub->currentSubMenu, SubMenuNames::STORE);
    EXPECT_TRUE(hub->subMenuVisible());
    EXPECT_TRUE(hub->tutorialShown());
    EXPECT_EQ(hub->DefultPlyer_index, 3);
    EXPECT_EQ(hub->shareSubject(), "Racer");
    EXPECT_EQ(hub->shareBody(), "Try it");
    EXPECT_EQ(hub->menusStack, std::vector<MenuNames>{MenuNames::GAME_PLAY}) << "activation starts a fresh history";
}

}  // namespace
}  // namespace game::testing
