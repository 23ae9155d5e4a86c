// Every level file reads and expands into a track; malformed level data is refused with the
// file and the entry named.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/levels/level.h"
#include "game/levels/level_catalogue_file.h"
#include "game/levels/set_texture_offset.h"
#include "game/levels/track_layout.h"
#include "game/race/active_aicharacters.h"
#include "game/race/ai_character_controller.h"
#include "game/race/breakable_object.h"
#include "game/race/rigitbodytest.h"

namespace {
using game::HazardLayout;
using game::LevelLayout;
using game::ObstacleKind;
using game::SectionKind;

// The level files the catalogue lists, in order.
std::vector<std::string> levelFiles() { return game::readLevelCatalogue("levels/catalogue.json").levelFiles; }

// Builds each catalogued level from its file alone and compares the placed sections with the
// parsed layout the track holds, so a level added to the catalogue is covered without changing
// this test. ASSERT checks return from the whole test, leaving the remaining files untried; EXPECT
// checks record a failure and go on.
TEST(LevelFiles, EveryLevelExpandsIntoThreeChainedLanesWithStartAndFinish) {
    for (const std::string& file : levelFiles()) {
        SCOPED_TRACE(file);
        engine::World world;
        engine::GameObject& root = world.createObject("level");
        // The object is switched off while its components are added, so the layout file name is in
        // place before the track builds. The build happens inside setActive(true), which is why
        // built() can be read straight after it, before a frame has run.
        root.setActive(false);
        auto& track = root.addComponent<game::TrackLayout>();
        track.layoutFile = file;
        auto& level = root.addComponent<game::Level>();
        root.setActive(true);
        ASSERT_TRUE(track.built());
        const LevelLayout& plan = track.layout();
        for (int lane = 0; lane < game::kLaneCount; ++lane) {
            const auto& placed = track.lane(lane);
            // The loop below uses one index for both the placed sections and the planned ones, so
            // the sizes must match before it starts.
            ASSERT_EQ(placed.size(), plan.lanes[lane].size());
            // Running end of the lane so far. Each section must start exactly where the one before
            // it ended: lengths 20, 20, 20, 10, 20 give starts 0, 20, 40, 60, 70 and an end at 90.
            float z = 0;
            for (size_t i = 0; i < placed.size(); ++i) {
                EXPECT_FLOAT_EQ(placed[i].startZ, z);
                z += plan.lanes[lane][i].length;
                ASSERT_TRUE(placed[i].object);
                EXPECT_EQ(placed[i].object->activeInHierarchy(), true);
                // A gap has an object in the scene but no area, so the area checks and the chain
                // check below would dereference nothing for it.
                if (placed[i].kind == SectionKind::Gap) {
                    EXPECT_FALSE(placed[i].area);
                    continue;
                }
                ASSERT_TRUE(placed[i].area);
                // formOfKind is the one mapping from a section's kind to the form it calls for.
                // The obstacle test below holds breakables to the same mapping, so areas and
                // obstacles cannot drift apart unnoticed.
                EXPECT_EQ(placed[i].area->AiTransformTo, game::formOfKind(placed[i].kind));
                EXPECT_EQ(placed[i].object->layer(), 12);
                // Chained to the section before it, except right after a gap.
                bool afterGap = i > 0 && placed[i - 1].kind == SectionKind::Gap;
                // The first section has nothing before it, and a section after a gap finds no area
                // there to link to. For road, rubble, fire, gap, road the links are none, road,
                // rubble, skipped, none.
                if (i == 0 || afterGap)
                    EXPECT_FALSE(placed[i].area->PreviousTrack);
                else
                    EXPECT_EQ(placed[i].area->PreviousTrack.get(), placed[i - 1].area.get());
            }
            // Every lane is held to the same plan.length(), so all three must end level with each
            // other. The tolerance leaves room for rounding that builds up while the float lengths
            // are summed.
            EXPECT_NEAR(z, plan.length(), 0.01f);
        }
        // These points are dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(level.spawnPoint && level.FinshPoint && level.Lane1Aispwnpoint && level.Lane2Aispwnpoint);
        // The finish point stands one unit before the end of the track: at z = 89 on a track 90
        // long.
        EXPECT_NEAR(level.FinshPoint->transform().position().z, plan.length() - 1, 1e-3);
        // The signs fix which side each rival lane is on: lane 1 at negative x and lane 2 at
        // positive x, on either side of zero.
        EXPECT_LT(level.Lane1Aispwnpoint->transform().position().x, 0);
        EXPECT_GT(level.Lane2Aispwnpoint->transform().position().x, 0);
        // The level component must have taken its delays from the layout file, which is the source
        // of both expected values.
        EXPECT_FLOAT_EQ(level.MindifficultyDelay, plan.minDelay);
        EXPECT_FLOAT_EQ(level.MaxdifficultyDelay, plan.maxDelay);
        // The level dresses itself on its first frame and measures the track.
        world.runFrame();
        // The measured distance is 3 less than the finish point's z, so a track 90 long gives 90 -
        // 1 - 3 = 86. It is read after runFrame() because the value is set during that first
        // frame.
        EXPECT_NEAR(level.Totaldistance, plan.length() - 1 - 3, 1e-3);
    }
}

// Each case feeds one malformed level to the parser and expects a DataError that points at the
// entry at fault. No world is needed, because the layout is refused while it is being read.
TEST(LevelFiles, BadLevelDataIsRefusedWithTheEntryNamed) {
    // A lane that is valid by itself: it starts on road and is 20 long, above the minimum of 10.
    // Cases that use it therefore fail for the delay or the buttons they pass in, not for the
    // lane.
    const std::string lane = R"([["road", 10], ["water", 10]])";
    // Pastes its arguments into the level as raw JSON, so each one must be a complete JSON value,
    // with its own brackets and quotes.
    auto level = [&](const std::string& delay, const std::string& buttons, const std::string& lanes) {
        return R"({"difficultyDelay": )" + delay +
               R"(, "colours": {"road": "#111", "roadBorder": "#222", "water": "#333", "waterBorder": "#444", "bikeTrack": "#555"},
                  "buttons": )" +
               buttons + R"(, "lanes": )" + lanes + "}";
    };
    const std::string lanes = R"({"lane1": )" + lane + R"(, "player": )" + lane + R"(, "lane2": )" + lane + "}";
    struct Case {
        const char* what;
        std::string text;
        // Path to the entry inside the file, made of keys and zero-based indexes. In
        // "lanes/lane1/1/0" the first number picks the lane's second section and the last picks
        // that section's kind; a final 1 would pick its length. A missing key is reported at its
        // parent, as "lanes" is for the absent lane2.
        const char* where;
        // A fragment that must occur somewhere in the message, so the wording around it can change
        // without breaking the case.
        const char* message;
    } cases[] = {
        {"delays the wrong way round", level("[3, 2]", R"(["Car", "Boat"])", lanes), "difficultyDelay", "min <= max"},
        {"no button for water", level("[1, 2]", R"(["Car"])", lanes), "lanes/lane1/1", "Boat"},
        {"no car button", level("[1, 2]", R"(["Boat"])", lanes), "buttons", "car"},
        {"unknown kind",
         level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 5], ["lava", 5]], "player": [], "lane2": []})"),
         "lanes/lane1/1/0", "lava"},
        {"lane starts off-road",
         level("[1, 2]", R"(["Car", "Boat"])",
               R"({"lane1": [["water", 15]], "player": [["road", 15]], "lane2": [["road", 15]]})"),
         "lanes/lane1/0", "road"},
        {"lanes of different length",
         level("[1, 2]", R"(["Car"])",
               R"({"lane1": [["road", 15]], "player": [["road", 16]], "lane2": [["road", 16]]})"),
         "lanes/lane1", "finish"},
        {"missing lane", level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 5]], "player": [["road", 5]]})"), "lanes",
         "lane2"},
        {"zero length",
         level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 0]], "player": [["road", 0]], "lane2": [["road", 0]]})"),
         "lanes/lane1/0/1", "from 1 to 1000, found 0"},
        {"track too short to start on",
         level("[1, 2]", R"(["Car"])", R"({"lane1": [["road", 5]], "player": [["road", 5]], "lane2": [["road", 5]]})"),
         "lanes/player", "a race needs at least 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // One error is reported per file, so which check comes first matters. The unknown kind
            // case also leaves two lanes empty, yet it must be refused for "lava" in lane1.
            game::parseLevelLayout(engine::parseDesignerJson(c.text, "bad.json"), "bad.json");
            // Reached when the parser accepts the bad level. It records a failure without leaving
            // the loop, so the other cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // The location is the file name passed to the parser, then ":/", then the path, for
            // example "bad.json:/lanes/lane1/1/0".
            EXPECT_EQ(e.where(), std::string("bad.json:/") + c.where);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A failed build must not throw out of setActive(true). The track stays unbuilt and the world is
// asked to quit, with a reason that can be shown to the user.
TEST(LevelFiles, LevelThatCannotBeBuiltWhenSwitchedOnStopsTheGameWithTheReason) {
    // Built in code, so nothing checked the file when a scene loaded.
    engine::World world;
    // The object's name matters here, because the stop reason quotes it to tell which level
    // failed.
    engine::GameObject& root = world.createObject("Level07");
    root.setActive(false);
    auto& track = root.addComponent<game::TrackLayout>();
    track.layoutFile = "levels/no_such_level.json";
    root.addComponent<game::Level>();
    root.setActive(true);
    EXPECT_FALSE(track.built());
    EXPECT_TRUE(world.quitRequested());
    // Compared whole: the object's name, then the layout file exactly as it was set on the track,
    // then the cause.
    EXPECT_EQ(world.stopReason(), "level Level07 could not be built: levels/no_such_level.json: cannot open the file");
}

// Goes from the parsed placements to the components made from them, and checks that neither side
// has extras. The root carries a TrackLayout and no Level, so what is found under it does not
// depend on the level component.
TEST(LevelFiles, ObstaclesShootersAndSceneryStandWhereTheTrackAsksAndAreBuiltIntoTheLevel) {
    for (const std::string& file : levelFiles()) {
        SCOPED_TRACE(file);
        engine::World world;
        engine::GameObject& root = world.createObject("level");
        root.setActive(false);
        auto& track = root.addComponent<game::TrackLayout>();
        track.layoutFile = file;
        root.setActive(true);
        ASSERT_TRUE(track.built());
        world.runFrame();
        const HazardLayout& hazards = track.hazards();

        // Every rubble, police and fire section of every lane holds its obstacle; every gap its trap.
        size_t obstacles = 0, traps = 0;
        for (int lane = 0; lane < game::kLaneCount; ++lane)
            for (const auto& section : track.lane(lane)) {
                // Left unset on purpose: each branch below either assigns it or skips the section,
                // so it is never read without a value. Plain sections such as road and water take
                // the last branch.
                ObstacleKind wanted;
                if (section.kind == SectionKind::Rubble || section.kind == SectionKind::Police)
                    wanted = ObstacleKind::Breakable;
                else if (section.kind == SectionKind::Fire)
                    wanted = ObstacleKind::FireHurdle;
                else if (section.kind == SectionKind::Gap)
                    wanted = ObstacleKind::Trap;
                else
                    continue;
                bool found = false;
                // Both bounds are strict, so an obstacle exactly on the border of two sections
                // counts for neither. On a rubble section from 20 to 40, a breakable at 30 is
                // found and one at 40 is not.
                for (const auto& o : hazards.obstacles[static_cast<size_t>(lane)])
                    found = found || (o.kind == wanted && o.at > section.startZ && o.at < section.endZ);
                // The counters raised after this check count sections, not placements, and they
                // rise even when the check fails. They are the expected component counts further
                // down.
                EXPECT_TRUE(found) << "lane " << lane << ", " << game::sectionKindName(section.kind) << " at "
                                   << section.startZ;
                (wanted == ObstacleKind::Trap ? traps : obstacles) += 1;
            }

        // What the placements became: each obstacle breaks for the form of its section.
        auto breakables = root.getComponentsInChildren<game::BreakableObject>();
        // Each rubble, police or fire section was found to hold at least one obstacle, so equal
        // totals mean exactly one each. A second obstacle in the same section would fail here.
        EXPECT_EQ(breakables.size(), obstacles);
        for (game::BreakableObject* b : breakables) {
            // Recovers the lane index from the obstacle's x. Dividing by the lane spacing gives
            // about -1, 0 or 1, rounding removes small offsets, and adding 1 turns that into lane
            // 0, 1 or 2.
            const auto* section =
                track.sectionAt(static_cast<int>(std::lround(b->transform().position().x / track.laneSpacing)) + 1,
                                b->transform().position());
            ASSERT_TRUE(section);
            // Exactly one form may break the obstacle, and the list must not be empty before its
            // first element is read.
            ASSERT_EQ(b->Objectype.size(), 1u);
            EXPECT_EQ(b->Objectype[0], game::formOfKind(section->kind));
            EXPECT_EQ(b->IsFirehardles, section->kind == SectionKind::Fire);
            // Fire hurdles are exempt from the piece count; breakables on rubble and police
            // sections need at least two bodies.
            if (!b->IsFirehardles) {
                EXPECT_GE(b->Rb_objects.size(), 2u) << "pieces to blow apart";
            }
        }
        // One trap component per gap, counted over all lanes.
        EXPECT_EQ(root.getComponentsInChildren<game::rigitbodytest>().size(), traps);

        // Each shooter group with its guns, every gun aimed and ranged.
        auto groups = root.getComponentsInChildren<game::ActiveAicharacters>();
        EXPECT_EQ(groups.size(), hazards.shooters.size());
        for (game::ActiveAicharacters* group : groups) {
            // Three matches the layout rule that a group has a shooter in each lane, with one per
            // lane here.
            EXPECT_EQ(group->Aishooter.size(), 3u);
            for (auto& shooter : group->Aishooter) {
                ASSERT_TRUE(shooter);
                // At least one target flag must be set. The parser also knows the target "none",
                // so this is a demand on the shipped level files beyond what the parser asks of a
                // single shooter.
                EXPECT_TRUE(shooter->isplayerAi || shooter->Islane1Ai || shooter->isLane2Ai);
                // The interval must lie within the shooter's own range, ends included, so a range
                // whose two ends are equal still passes.
                EXPECT_GE(shooter->interval(), shooter->Minfirerate);
                EXPECT_LE(shooter->interval(), shooter->Maxfirrate);
                // Shooters stand further along the track than their group's own position, as the
                // parser requires of the placements: with a zone at 10, a shooter at 15 is
                // accepted.
                EXPECT_GT(shooter->transform().position().z, group->transform().position().z);
            }
        }

        // Billboards along the road in every level.
        size_t billboards = 0;
        // Adds the result of the comparison, 1 for a billboard and 0 for other scenery.
        for (const auto& s : hazards.scenery) billboards += s.kind == game::SceneryKind::Billboard;
        EXPECT_GE(billboards, 3u);
        // Each billboard brings one texture-offset component. Giving one to another kind of
        // scenery, or a second to a billboard, breaks this count.
        EXPECT_EQ(root.getComponentsInChildren<game::SetTextureOffset>().size(), billboards);
    }
}

// Placements that keep every rule on the track of BadPlacementsAreRefusedWithTheEntryNamed: each
// lane's rubble, fire and gap hold their obstacle, the group has a shooter in each lane, and three
// billboards stand along the road.
constexpr const char* kSoundPlacements =
    R"("shooters": [{"zone": 10, "fireRate": [1, 2], "lane1": [[16, "lane1"]], "player": [[15, "player"]], )"
    R"("lane2": [[16, "lane2"]]}], )"
    R"("obstacles": {"lane1": [["breakable", 30], ["fire", 50], ["trap", 65]], )"
    R"("player": [["breakable", 30], ["fire", 50], ["trap", 65]], )"
    R"("lane2": [["breakable", 30], ["fire", 50], ["trap", 65]]}, )"
    R"("scenery": [["sign", 5, "right"], ["billboard", 15, "left"], ["billboard", 45, "right"], )"
    R"(["billboard", 80, "left"]])";

// Works in three steps on one fixed track: single placements that must be refused, a sound set
// that must be read, and that same sound set with one rule broken at a time.
TEST(LevelFiles, BadPlacementsAreRefusedWithTheEntryNamed) {
    // In each lane the sections run road 0 to 20, rubble 20 to 40, fire 40 to 60, gap 60 to 70 and
    // road 70 to 90; the positions in the cases depend on these borders. The button list has to
    // cover the forms these sections need, or the level would be refused for its lanes before a
    // placement is judged.
    auto level = [](const std::string& placements) {
        return R"({"difficultyDelay": [1, 2],
                  "colours": {"road": "#111", "roadBorder": "#222", "water": "#333", "waterBorder": "#444", "bikeTrack": "#555"},
                  "buttons": ["Car", "Tank", "Firebrigade", "Airplan"],
                  "lanes": {"lane1": [["road", 20], ["rubble", 20], ["fire", 20], ["gap", 10], ["road", 20]],
                            "player": [["road", 20], ["rubble", 20], ["fire", 20], ["gap", 10], ["road", 20]],
                            "lane2": [["road", 20], ["rubble", 20], ["fire", 20], ["gap", 10], ["road", 20]]}, )" +
               placements + "}";
    };
    const std::string group = R"("shooters": [{"zone": 10, "fireRate": [1, 2], "player": [[15, "player"]]}])";
    // Messages are compared whole: they are what a designer reads.
    struct Case {
        const char* what;
        // One or more "key": value pairs without outer braces, since they are pasted in as the
        // last members of the level object.
        std::string placements;
        // The path goes as deep as the fault does. A bad value is named by its index, as in
        // "obstacles/lane1/0/0", while an entry that is wrong as a whole, such as a fire hurdle on
        // rubble, stops at "obstacles/lane2/1".
        const char* where;
        const char* message;
    } cases[] = {
        {"obstacles not per lane", R"("obstacles": [["fire", 30]])", "obstacles", "expected an object, found a list"},
        {"unknown lane", R"("obstacles": {"middle": []})", "obstacles/middle", "unknown key \"middle\""},
        {"a lane that is not a list", R"("obstacles": {"player": "fire"})", "obstacles/player",
         "expected a list of obstacles ([kind, position]), found text"},
        {"no position", R"("obstacles": {"player": [["fire"]]})", "obstacles/player/0",
         "expected at least 2 values ([kind, position]), found 1"},
        {"unknown obstacle", R"("obstacles": {"lane1": [["lava", 30]]})", "obstacles/lane1/0/0",
         "unknown obstacle \"lava\" (expected breakable, fire or trap)"},
        {"kind that is not text", R"("obstacles": {"lane1": [[3, 30]]})", "obstacles/lane1/0/0",
         "expected text, found a whole number"},
        {"position that is not a number", R"("obstacles": {"lane1": [["fire", "45"]]})", "obstacles/lane1/0/1",
         "expected a number, found text"},
        {"past the finish", R"("obstacles": {"lane1": [["fire", 95]]})", "obstacles/lane1/0/1",
         "expected a position on the track from 0 to 90, found 95"},
        {"on the finish line", R"("obstacles": {"lane1": [["fire", 90]]})", "obstacles/lane1/0/1",
         "a placement stands between the start line and the finish, not on them"},
        {"breakable on a road", R"("obstacles": {"player": [["breakable", 5]]})", "obstacles/player/0",
         "a breakable obstacle stands on a rubble or police section; this one is on road"},
        {"fire hurdle on rubble", R"("obstacles": {"lane2": [["breakable", 25], ["fire", 30]]})", "obstacles/lane2/1",
         "a fire hurdle stands on a fire section; this one is on rubble"},
        {"trap on the road", R"("obstacles": {"lane1": [["trap", 75]]})", "obstacles/lane1/0",
         "a trap lies in a gap; this one is on road"},
        {"groups not a list", R"("shooters": {"zone": 10})", "shooters",
         "expected a list of shooter groups, found an object"},
        {"a group without a zone", R"("shooters": [{"fireRate": [1, 2], "player": [[15, "player"]]}])", "shooters/0",
         "missing \"zone\""},
        {"unknown group key", R"("shooters": [{"zone": 10, "fireRate": [1, 2], "middle": []}])", "shooters/0/middle",
         "unknown key \"middle\""},
        {"zone at the start line", R"("shooters": [{"zone": 0, "fireRate": [1, 2], "player": [[15, "player"]]}])",
         "shooters/0/zone", "a placement stands between the start line and the finish, not on them"},
        {"one fire rate", R"("shooters": [{"zone": 10, "fireRate": [1], "player": [[15, "player"]]}])",
         "shooters/0/fireRate", "expected at least 2 seconds ([min, max]), found 1"},
        {"fire rate of zero", R"("shooters": [{"zone": 10, "fireRate": [0, 1], "player": [[15, "player"]]}])",
         "shooters/0/fireRate/0", "expected seconds from 0.1 to 60, found 0"},
        {"fire rate too large to be a float",
         R"("shooters": [{"zone": 10, "fireRate": [1, 1e39], "player": [[15, "player"]]}])", "shooters/0/fireRate/1",
         "expected seconds from 0.1 to 60, found 1e+39"},
        {"fire rate the wrong way round",
         R"("shooters": [{"zone": 10, "fireRate": [2, 1], "player": [[15, "player"]]}])", "shooters/0/fireRate",
         "expected min <= max"},
        {"a group without shooters", R"("shooters": [{"zone": 10, "fireRate": [1, 2]}])", "shooters/0",
         "a shooter group needs at least one shooter"},
        {"a shooter without a target", R"("shooters": [{"zone": 10, "fireRate": [1, 2], "player": [[15]]}])",
         "shooters/0/player/0", "expected at least 2 values ([position, target]), found 1"},
        {"shooter before its zone", R"("shooters": [{"zone": 30, "fireRate": [1, 2], "lane1": [[25, "player"]]}])",
         "shooters/0/lane1/0/0", "a shooter stands past its group's zone"},
        {"shooter over a gap", R"("shooters": [{"zone": 30, "fireRate": [1, 2], "lane1": [[65, "player"]]}])",
         "shooters/0/lane1/0/0", "a shooter cannot stand over a gap"},
        {"unknown target", R"("shooters": [{"zone": 10, "fireRate": [1, 2], "player": [[15, "everyone"]]}])",
         "shooters/0/player/0/1", "unknown target \"everyone\" (expected none, player, lane1 or lane2)"},
        {"scenery per lane", R"("scenery": {"left": []})", "scenery",
         "expected a list of scenery ([kind, position, side]), found an object"},
        {"scenery without a side", R"("scenery": [["sign", 30]])", "scenery/0",
         "expected at least 3 values ([kind, position, side]), found 2"},
        {"scenery with too much", R"("scenery": [["sign", 30, "left", 2]])", "scenery/0",
         "at most 3 values ([kind, position, side]) are allowed, found 4"},
        {"unknown scenery", R"("scenery": [["statue", 30, "left"]])", "scenery/0/0",
         "unknown scenery \"statue\" (expected billboard, scroller, sign or walker)"},
        {"scenery before the start", R"("scenery": [["sign", -3, "left"]])", "scenery/0/1",
         "expected a position on the track from 0 to 90, found -3"},
        {"unknown side", R"("scenery": [["billboard", 30, "above"]])", "scenery/0/2",
         "unknown side \"above\" (expected left or right)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed outside the try block, so a case must be well-formed JSON. A syntax error in the
        // test's own text then escapes as an exception instead of being compared with the expected
        // message.
        const engine::Json data = engine::parseDesignerJson(level(c.placements), "bad.json");
        try {
            // Most cases also leave sections without their obstacles or show too few billboards.
            // The expected messages therefore rely on faults in single placements being reported
            // before the rules for a whole level.
            game::parseLevelLayout(data, "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.where(), std::string("bad.json:/") + c.where);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The same track with sound placements reads.
    const engine::Json good = engine::parseDesignerJson(level(kSoundPlacements), "good.json");
    // Shows that the refusals above come from the placements and not from the track they share.
    // The hazards are copied out, so they outlive the temporary layout.
    const HazardLayout read = game::parseLevelLayout(good, "good.json").hazards;
    EXPECT_EQ(read.obstacles[game::kLane1].size(), 3u);
    EXPECT_EQ(read.shooters.size(), 1u);
    // Three billboards and one sign; the sign does not count towards the minimum of three
    // billboards.
    EXPECT_EQ(read.scenery.size(), 4u);

    // Each rule a whole level keeps, broken once in the sound placements.
    const struct Rule {
        const char* what;
        // Text that must occur in the sound level. The first match is the one replaced, so it has
        // to be distinctive: the closing brace in the gap rule makes it match lane2, the last lane
        // in "obstacles", and not the same fire and trap entries in the lanes before it.
        const char* from;
        // Replacement text; an empty string simply deletes the match. Deleting the billboard at 15
        // leaves those at 45 and 80, hence "found 2" in the message.
        const char* to;
        const char* where;
        const char* message;
    } rules[] = {
        {"a rubble section with nothing to break", R"("lane2": [["breakable", 30], )", R"("lane2": [)",
         "lanes/lane2/1",
         "this rubble section holds no obstacle: add [\"breakable\", position] to \"obstacles\" \"lane2\", with the "
         "position from 20 to 40"},
        {"a gap with no pit floor", R"(["fire", 50], ["trap", 65]]})", R"(["fire", 50]]})", "lanes/lane2/3",
         "this gap section holds no obstacle: add [\"trap\", position] to \"obstacles\" \"lane2\", with the position "
         "from 60 to 70"},
        {"a lane no shooter of a group aims from", R"(, "lane2": [[16, "lane2"]])", "", "shooters/0",
         "a shooter group has a shooter in each lane; \"lane2\" has none"},
        {"two billboards", R"(["billboard", 15, "left"], )", "", "scenery",
         "a level shows at least 3 billboards along the road, found 2"},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        // A fresh copy for each rule, so that breakages do not add up and each message has a
        // single cause.
        std::string text = level(kSoundPlacements);
        const size_t at = text.find(rule.from);
        // Catches an edit to the sound placements that no longer matches a rule's text. Without
        // it, replace() would throw std::out_of_range and hide which rule went stale.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(rule.from).size(), rule.to);
        try {
            game::parseLevelLayout(engine::parseDesignerJson(text, "bad.json"), "bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.where(), std::string("bad.json:/") + rule.where);
            // The whole message is compared, including the suggested range, which is the section's
            // own extent: 20 to 40 for the rubble and 60 to 70 for the gap. Changing the section
            // lengths means changing these texts too.
            EXPECT_EQ(std::string(e.what()), rule.message);
        }
    }
}

}  // namespace
