/*
 * Checks how a level is chosen from the catalogue and what it sets up once it runs. LoadLevel
 * turns the current level number into a list position, switches that level on and makes it the
 * current one. The distance, buttons and colours are checked after the next frame, so those tests
 * call LoadLevel, then runFrame, and only then look. The level number, the random generator and
 * the render settings are shared beyond one test object, so tests set the values they depend on.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/html_color.h"
#include "engine/render/render_settings.h"
#include "engine/ui/slider.h"
#include "game/levels/levels_manager.h"
#include "game/race/hud_menu_manager.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

// Adds an empty catalogue to the race world; each test fills it with as many levels as it needs.
class Levels : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        catalogue = &world.createObject("levels").addComponent<LevelsManager>();
    }
    void TearDown() override {
        // The skybox set by a level lives outside the world, so it would carry over into the next
        // test without this.
        engine::RenderSettings::reset();
        RaceWorld::TearDown();
    }
    Level& addLevel() {
        engine::GameObject& object = world.createObject("level " + std::to_string(catalogue->Levels.size() + 1));
        // Levels begin switched off, so whatever switchedOn finds was turned on by LoadLevel, and
        // a level's first frame cannot come before it is chosen.
        object.setActive(false);
        auto& level = object.addComponent<Level>();
        catalogue->Levels.emplace_back(&level);
        return level;
    }
    void addLevels(int count) {
        for (int i = 0; i < count; ++i) addLevel();
    }
    // The list positions of the levels that are on.
    std::vector<size_t> switchedOn() const {
        std::vector<size_t> on;
        for (size_t i = 0; i < catalogue->Levels.size(); ++i)
            if (catalogue->Levels[i]->gameObject().activeSelf()) on.push_back(i);
        return on;
    }
    static engine::MaterialPtr material() { return std::make_shared<engine::Material>(); }

    LevelsManager* catalogue = nullptr;
};

// Numbers count from 1 and positions from 0, so level 5 is position 4. Zero and negative numbers
// fall back to the first level instead of giving a negative position.
TEST_F(Levels, LevelNumberChoosesItsListPosition) {
    addLevels(12);
    struct Case {
        int number;
        size_t position;
    };
    for (Case c : {Case{1, 0}, Case{5, 4}, Case{12, 11}, Case{0, 0}, Case{-4, 0}}) {
        MConstants::CurrentLevelNumber = c.number;
        catalogue->LoadLevel();
        catalogue->LoadLevel();  // twice leaves the same one on
        EXPECT_EQ(switchedOn(), std::vector<size_t>{c.position}) << "level " << c.number;
        EXPECT_EQ(currentLevel(), catalogue->Levels[c.position].get());
    }
}

// With 13 levels, number 14 has none of its own, so one of positions 10 to 12 is drawn, which are
// levels 11 to 13.
TEST_F(Levels, NumberPastTheCatalogueRacesOneOfTheLevelsFromElevenOn) {
    addLevels(13);
    MConstants::CurrentLevelNumber = 14;
    std::set<size_t> drawn;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // Fixed seeds make the draws repeatable, and thirty of them are enough to reach all three
        // positions.
        engine::Random::global().setSeed(seed);
        catalogue->LoadLevel();
        auto on = switchedOn();
        // Also shows that the level drawn in the previous pass was switched off again.
        ASSERT_EQ(on.size(), 1u);
        EXPECT_GE(on[0], 10u);
        drawn.insert(on[0]);
        EXPECT_EQ(currentLevel(), catalogue->Levels[on[0]].get()) << "the racers read the level that is on";
    }
    EXPECT_EQ(drawn, (std::set<size_t>{10, 11, 12}));
    // The player's number stays 14; the drawn level only stands in for it.
    EXPECT_EQ(MConstants::CurrentLevelNumber, 14);
}

// An empty list leaves no current level. With four levels, number 9 is past the end and there is
// no position 10 to draw from, yet exactly one existing level must come on; which one is left
// open.
TEST_F(Levels, SmallOrEmptyCatalogueNeverReadsPastItsEnd) {
    MConstants::CurrentLevelNumber = 3;
    catalogue->LoadLevel();
    EXPECT_EQ(currentLevel(), nullptr);
    addLevels(4);
    MConstants::CurrentLevelNumber = 9;
    catalogue->LoadLevel();
    EXPECT_EQ(switchedOn().size(), 1u);
}

TEST_F(Levels, FirstFrameMeasuresTheStraightLine) {
    Level& level = addLevel();
    level.spawnPoint = &world.createObject("spawn");
    level.FinshPoint = &world.createObject("finish");
    // The points differ by (4, 3, 500), so the distance is the root of 16 + 9 + 250000, about
    // 500.025. Height counts too: without it the result would be about 500.016, outside the
    // tolerance.
    level.spawnPoint->transform().setPosition({10, 1, 20});
    level.FinshPoint->transform().setPosition({14, 4, 520});
    MConstants::CurrentLevelNumber = 1;
    catalogue->LoadLevel();
    world.runFrame();
    EXPECT_NEAR(level.Totaldistance, 500.025f, 5e-4f);
}

TEST_F(Levels, FirstFrameShowsTheLevelsButtonsAndMarksTheFourth) {
    std::vector<engine::Button*> buttons;
    for (int i = 0; i < 5; ++i) {
        auto& button = world.createObject("form button").addComponent<engine::Button>();
        world.createObject("pointer", &button.gameObject());
        buttons.push_back(&button);
        formButtons->gameplaybtn.emplace_back(&button);
    }
    engine::GameObject& hudObject = world.createObject("hud");
    // Kept off until the slider is attached, so the component does not become active without it.
    hudObject.setActive(false);
    auto& hud = hudObject.addComponent<HudMenuManager>();
    hud.UserPosition = &world.createObject("bar").addComponent<engine::Slider>();
    hudObject.setActive(true);
    hud.Reset();
    Level& level = addLevel();
    // The level lists buttons 1 and 3, so only those two stay visible. Button 3, the fourth, is
    // also enlarged to 1.2 and cannot be pressed.
    level.LevelUibtn = {buttons[1], buttons[3]};
    catalogue->LoadLevel();
    EXPECT_FLOAT_EQ(hud.UserPosition->value(), 1) << "full until the level's first frame";
    world.runFrame();
    EXPECT_FLOAT_EQ(hud.UserPosition->value(), 0);
    const bool shown[] = {false, true, false, true, false};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->gameObject().activeSelf(), shown[i]) << i;
        EXPECT_EQ(buttons[i]->interactable, i != 3) << i;
        EXPECT_FLOAT_EQ(buttons[i]->transform().localScale().x, i == 3 ? 1.2f : 1.0f) << i;
    }
}

TEST_F(Levels, RoadColoursComeFromTheLevelUpTo15AndFromOnePairAfter) {
    catalogue->RoadTrack = material();
    catalogue->RoadTrackBorder = material();
    catalogue->WaterTrack = material();
    catalogue->WaterTrackBorder = material();
    catalogue->ShooterAi = material();
    catalogue->skyboxes = {material()};
    // Each road colour has a single full channel, so the painted road reveals which position was
    // drawn, and the border can be checked against that same position.
    catalogue->RoadColor = {"#FF0000", "#00FF00", "#0000FF"};
    catalogue->RoadBorder = {"#110000", "#001100", "#000011"};
    const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
    // The two sides of the limit. It is the record's UnlimitedLevel that decides here, not
    // CurrentLevelNumber, which runs from 1 to 12 over the passes.
    for (int shown : {15, 16}) {
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            engine::Random::global().setSeed(seed);
            store->playerData->UnlimitedLevel = shown;
            // Colours are applied in a level's first frame, so each pass needs a level that has
            // not run yet. The number set below is the list's size, which selects the one just
            // added.
            Level& level = addLevel();
            level.RoadTrack = "red";
            // The short form with one digit per channel, which reads as white.
            level.RoadTrackBorder = "#FFF";
            level.WaterTrack = "#0000FF";
            level.WaterTrackBorder = "not a colour";
            MConstants::CurrentLevelNumber = static_cast<int>(catalogue->Levels.size());
            catalogue->LoadLevel();
            world.runFrame();
            const engine::Color road = catalogue->RoadTrack->color(), border = catalogue->RoadTrackBorder->color();
            if (shown == 15) {
                EXPECT_EQ(road, red);
                EXPECT_EQ(border, white);
            } else {
                // Finds the position whose channel is the only one lit: a green road gives 1.
                // Reaching 3 means that the colour is not from the list.
                size_t p = 0;
                while (p < 3 && !(road.r == (p == 0) && road.g == (p == 1) && road.b == (p == 2))) ++p;
                ASSERT_LT(p, 3u) << "the road takes a colour of the list";
                engine::Color expected;
                engine::parseHtmlColor(catalogue->RoadBorder[p], expected);
                EXPECT_EQ(border, expected) << "the border comes from the same position";
            }
            // The water colours come from the level on both sides of the limit; only the road and
            // its border change source.
            EXPECT_EQ(catalogue->WaterTrack->color(), (engine::Color{0, 0, 1, 1}));
            EXPECT_EQ(catalogue->WaterTrackBorder->color(), (engine::Color{0, 0, 0, 1})) << "a bad colour paints black";
            EXPECT_EQ(engine::RenderSettings::skybox(), catalogue->skyboxes[0]);
            EXPECT_EQ(catalogue->BikeTrack, nullptr) << "no bike-track material, still dressed";
        }
    }
}

}  // namespace
}  // namespace game::testing
