// Every level file reads and expands into a track; malformed level data is refused with the
// file and the entry named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/level.h"
#include "game/levels/track_layout.h"

namespace {
using game::LevelLayout;
using game::SectionKind;

std::string levelFile(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level_%02d.json", n);
    return name;
}

TEST(LevelFiles, EveryLevelExpandsIntoThreeChainedLanesWithStartAndFinish) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(levelFile(n));
        engine::World world;
        engine::GameObject& root = world.createObject("level");
        root.setActive(false);
        auto& track = root.addComponent<game::TrackLayout>();
        track.layoutFile = levelFile(n);
        auto& level = root.addComponent<game::Level>();
        root.setActive(true);
        ASSERT_TRUE(track.built());
        const LevelLayout& plan = track.layout();
        for (int lane = 0; lane < game::kLaneCount; ++lane) {
            const auto& placed = track.lane(lane);
            ASSERT_EQ(placed.size(), plan.lanes[lane].size());
            float z = 0;
            for (size_t i = 0; i < placed.size(); ++i) {
                EXPECT_FLOAT_EQ(placed[i].startZ, z);
                z += plan.lanes[lane][i].length;
                ASSERT_TRUE(placed[i].object);
                EXPECT_EQ(placed[i].object->activeInHierarchy(), true);
                if (placed[i].kind == SectionKind::Gap) {
                    EXPECT_FALSE(placed[i].area);
                    continue;
                }
                ASSERT_TRUE(placed[i].area);
                EXPECT_EQ(placed[i].area->AiTransformTo, game::formOfKind(placed[i].kind));
                EXPECT_EQ(placed[i].object->layer(), 12);
                // Chained to the section before it, except right after a gap.
                bool afterGap = i > 0 && placed[i - 1].kind == SectionKind::Gap;
                if (i == 0 || afterGap) EXPECT_FALSE(placed[i].area->PreviousTrack);
                else EXPECT_EQ(placed[i].area->PreviousTrack.get(), placed[i - 1].area.get());
            }
            EXPECT_NEAR(z, plan.length(), 0.01f);
        }
        ASSERT_TRUE(level.spawnPoint && level.FinshPoint && level.Lane1Aispwnpoint && level.Lane2Aispwnpoint);
        EXPECT_NEAR(level.FinshPoint->transform().position().z, plan.length() - 1, 1e-3);
        EXPECT_LT(level.Lane1Aispwnpoint->transform().position().x, 0);
        EXPECT_GT(level.Lane2Aispwnpoint->transform().position().x, 0);
        EXPECT_FLOAT_EQ(level.MindifficultyDelay, plan.minDelay);
        EXPECT_FLOAT_EQ(level.MaxdifficultyDelay, plan.maxDelay);
        // The level dresses itself on its first frame and measures the track.
        world.runFrame();
        EXPECT_NEAR(level.Totaldistance, plan.length() - 1 - 3, 1e-3);
    }
}

TEST(LevelFiles, DifficultyFallsAndFormsAreIntroducedAFewAtATime) {
    float previousMax = 1e9f;
    size_t previousForms = 0;
    bool gapSeen = false;
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(levelFile(n));
        LevelLayout plan = game::parseLevelLayout(engine::cachedDesignerFile(levelFile(n)), levelFile(n));
        EXPECT_LE(plan.maxDelay, previousMax);
        previousMax = plan.maxDelay;
        EXPECT_LE(plan.buttons.size(), previousForms + 2) << "too many new forms at once";
        previousForms = std::max(previousForms, plan.buttons.size());
        EXPECT_EQ(!plan.tutorials.empty(), n <= 3);
        for (const auto& s : plan.lanes[game::kPlayerLane]) gapSeen = gapSeen || s.kind == SectionKind::Gap;
        if (n == 1) {
            EXPECT_GE(plan.minDelay, 2.5f);
            EXPECT_LE(plan.maxDelay, 3.5f);
        }
        if (n == 20) {
            EXPECT_GE(plan.minDelay, 0.4f);
            EXPECT_LE(plan.maxDelay, 0.9f);
            EXPECT_EQ(plan.buttons.size(), 8u);
        }
    }
    EXPECT_TRUE(gapSeen);
}

TEST(LevelFiles, BadLevelDataIsRefusedWithTheEntryNamed) {
    const std::string lane = R"([["road", 10], ["water", 10]])";
    auto level = [&](const std::string& delay, const std::string& buttons, const std::string& lanes) {
        return R"({"difficultyDelay": )" + delay +
               R"(, "colours": {"road": "#111", "roadBorder": "#222", "water": "#333", "waterBorder": "#444", "bikeTrack": "#555"},
                  "buttons": )" + buttons + R"(, "lanes": )" + lanes + "}";
    };
    const std::string lanes = R"({"lane1": )" + lane + R"(, "player": )" + lane + R"(, "lane2": )" + lane + "}";
    struct Case {
        const char* what;
        std::string text;
        const char* where;
        const char* message;
    } cases[] = {
        {"delays the wrong way round", level("[3, 2]", R"(["Car", "Boat"])", lanes), "difficultyDelay", "min <= max"},
        {"no button for water", level("[1, 2]", R"(["Car"])", lanes), "lanes/lane1/1", "Boat"},
        {"no car button", level("[1, 2]", R"(["Boat"])", lanes), "buttons", "car"},
        {"unknown kind", level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 5], ["lava", 5]], "player": [], "lane2": []})"),
         "lanes/lane1/1/0", "lava"},
        {"lane starts off-road",
         level("[1, 2]", R"(["Car", "Boat"])", R"({"lane1": [["water", 15]], "player": [["road", 15]], "lane2": [["road", 15]]})"),
         "lanes/lane1/0", "road"},
        {"lanes of different length",
         level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 15]], "player": [["road", 16]], "lane2": [["road", 16]]})"),
         "lanes/lane1", "finish"},
        {"missing lane", level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 5]], "player": [["road", 5]]})"), "lanes",
         "lane2"},
        {"zero length", level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 0]], "player": [["road", 0]], "lane2": [["road", 0]]})"),
         "lanes/lane1/0/1", "from 1 to 1000, found 0"},
        {"track too short to start on",
         level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 5]], "player": [["road", 5]], "lane2": [["road", 5]]})"),
         "lanes/player", "a race needs at least 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            game::parseLevelLayout(engine::parseDesignerJson(c.text, "bad.json"), "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.where(), std::string("bad.json:/") + c.where);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(LevelFiles, LevelThatCannotBeBuiltWhenSwitchedOnStopsTheGameWithTheReason) {
    // Built in code, so nothing checked the file when a scene loaded.
    engine::World world;
    engine::GameObject& root = world.createObject("Level07");
    root.setActive(false);
    auto& track = root.addComponent<game::TrackLayout>();
    track.layoutFile = "levels/no_such_level.json";
    root.addComponent<game::Level>();
    root.setActive(true);
    EXPECT_FALSE(track.built());
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.stopReason(), "level Level07 could not be built: levels/no_such_level.json: cannot open the file");
}

}  // namespace

