/*
 * Checks the triggers a track places in front of racers: sections that change a rival's form after
 * a delay, bike tracks that slow a wrong form, gaps that lose the level and water lanes that slow
 * boats. The tests call onTriggerEnter themselves and then run the world, because several effects
 * come only after some simulated time. Rival changes go through the hub's two lane lists, which
 * hold one racer for each form; the change switches one off, switches another on and updates Ai1
 * or Ai2. A test therefore fills the lanes first, then starts a rival, then makes the section.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/levels/levels_manager.h"
#include "game/race/space_track_controller.h"
#include "game/race/vehicle_area_manger.h"
#include "game/race/water_lane_controller.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

using VT = VehicleType;

class Sections : public RaceWorld {
protected:
    // A section with a solid box and a trigger box.
    VehicleArea_Manger& section(VT transformTo, float fixedTime = 0) {
        engine::GameObject& object = world.createObject("section");
        object.addComponent<engine::BoxCollider>();
        object.addComponent<engine::BoxCollider>().setTrigger(true);
        auto& s = object.addComponent<VehicleArea_Manger>();
        s.AiTransformTo = transformTo;
        s.TransformatinTime = fixedTime;
        world.runFrame();  // its first frame gathers the boxes
        return s;
    }
    // Lane 1 and lane 2 rival forms, in form order, all switched off.
    void laneForms() {
        // Forms 1 to 8 are added in order because laneForm finds a form by its index in the list.
        // Another order would hand back the wrong racer.
        for (int lane : {1, 2})
            for (int value = 1; value <= 8; ++value) {
                auto& rival = racer<AiController>(static_cast<VT>(value), false);
                rival.AiLane = lane;
                (lane == 1 ? hub->Lane1Ailist : hub->Lane2Ailist).emplace_back(&rival);
            }
    }
    // Needs laneForms to have run and a form that has an index, as neither is checked here.
    AiController& laneForm(int lane, VT form) {
        auto& list = lane == 1 ? hub->Lane1Ailist : hub->Lane2Ailist;
        return *list[*formIndex(form)];
    }
    // Places the rival before switching it on and records it as the lane's current one, the entry
    // that a change of form must later replace.
    AiController& start(int lane, VT form, engine::Vector3 at) {
        AiController& rival = laneForm(lane, form);
        rival.transform().setPosition(at);
        rival.gameObject().setActive(true);
        (lane == 1 ? MConstants::Ai1 : MConstants::Ai2) = &rival;
        return rival;
    }
    // Loads a level as the current one with the given delay range. Its object stays switched off,
    // since only its values are needed.
    Level& levelWithDelays(float low, float high) {
        engine::GameObject& object = world.createObject("level");
        object.setActive(false);
        auto& level = object.addComponent<Level>();
        level.MindifficultyDelay = low;
        level.MaxdifficultyDelay = high;
        auto& catalogue = world.createObject("levels").addComponent<LevelsManager>();
        catalogue.Levels = {&level};
        catalogue.LoadLevel();
        return level;
    }
};

TEST_F(Sections, WrongFormRivalIsChangedAfterTheSectionsFixedTimeAndLifted) {
    laneForms();
    struct Case {
        int lane;
        VT to;
        float lift;
    };
    // The lift depends on the target form and is added to the rival's height. A change to Boat at
    // y = 5 ends at 5.3, one to Airplan at 7. Lanes alternate so that both lists and both current
    // entries are covered.
    const Case cases[] = {{1, VT::Boat, 0.3f}, {2, VT::Car, 0.5f}, {1, VT::Tank, 1}, {2, VT::Airplan, 2}};
    for (const Case& c : cases) {
        AiController& rival = start(c.lane, VT::Bike, {0, 5, 40});
        auto& s = section(c.to, 0.5f);
        s.onTriggerEnter(colliderOf(rival));
        EXPECT_FALSE(s.triggerCollider()->enabled()) << "the trigger fires once";
        // The checks at 0.45 and 0.55 seconds enclose the fixed time of 0.5, so a change that
        // comes early or late fails.
        world.runSeconds(0.45);
        EXPECT_TRUE(rival.gameObject().activeSelf()) << "not before 0.5 s";
        rival.transform().setPosition({1, 5, 50});  // the change happens where the rival is then
        world.runSeconds(0.1);
        AiController& changed = laneForm(c.lane, c.to);
        EXPECT_FALSE(rival.gameObject().activeSelf());
        EXPECT_TRUE(changed.gameObject().activeSelf());
        EXPECT_EQ((c.lane == 1 ? MConstants::Ai1 : MConstants::Ai2).get(), &changed);
        engine::Vector3 at = changed.transform().position();
        EXPECT_FLOAT_EQ(at.x, 1);
        EXPECT_NEAR(at.y, 5 + c.lift, 1e-4);
        EXPECT_FLOAT_EQ(at.z, 50);
        // Switched off so that the next case starts with just its own Bike active.
        changed.gameObject().setActive(false);
    }
}

TEST_F(Sections, RivalAlreadyInFormOrDefualtTargetLeavesTheTriggerOn) {
    laneForms();
    AiController& boat = start(1, VT::Boat, {});
    // Covers the two cases with nothing to change: the rival already has the target form, or the
    // section names no real one. The trigger has to stay enabled in both, unlike after a change.
    for (VT to : {VT::Boat, VT::Defualt}) {
        auto& s = section(to, 0.1f);
        s.onTriggerEnter(colliderOf(boat));
        world.runSeconds(0.5);
        EXPECT_TRUE(s.triggerCollider()->enabled());
        EXPECT_TRUE(boat.gameObject().activeSelf());
        EXPECT_EQ(MConstants::Ai1.get(), &boat);
    }
}

TEST_F(Sections, DelayIsDrawnFromTheLevelsRange) {
    laneForms();
    levelWithDelays(1, 3);
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::global().setSeed(seed);
        AiController& rival = start(1, VT::Car, {});
        // The fixed time stays 0 here, which leaves the delay to the loaded level's range of 1 to
        // 3 seconds.
        auto& s = section(VT::Boat);
        // Read after the section is made, because making it runs a frame that would otherwise
        // count as waiting.
        const double entered = world.time().gameTime();
        s.onTriggerEnter(colliderOf(rival));
        AiController& boat = laneForm(1, VT::Boat);
        ASSERT_TRUE(world.runUntil([&] { return boat.gameObject().activeSelf(); }, 5));
        const double waited = world.time().gameTime() - entered;
        EXPECT_GE(waited, 1.0 - 1e-6) << "seed " << seed;
        // The change is seen only once a frame has finished, so the wait may exceed the longest
        // delay by one frame.
        EXPECT_LE(waited, 3.0 + world.frameDuration()) << "seed " << seed;
        // If the boat stayed on, the next seed's runUntil would be satisfied at once and measure
        // no wait.
        boat.gameObject().setActive(false);
    }
}

TEST_F(Sections, WithoutHubTheChangeIsSkipped) {
    laneForms();
    AiController& rival = start(1, VT::Car, {});
    hub->gameObject().setActive(false);
    // The hub goes last, since filling the lanes and starting the rival both read its lists.
    world.destroy(hub->gameObject());
    world.runFrame();
    auto& s = section(VT::Boat, 0.1f);
    s.onTriggerEnter(colliderOf(rival));
    world.runSeconds(0.5);
    EXPECT_TRUE(rival.gameObject().activeSelf());
}

TEST_F(Sections, BikeTrackEasesAWrongFormPlayerTowards150) {
    // An eighth of a second and the speeds below are exact in binary, so the lists can be compared
    // with == instead of a tolerance.
    world.setFrameDuration(0.125f);
    auto& s = section(VT::Defualt);
    s.IsbikeTrack = true;
    for (VT form : {VT::Car, VT::Bike}) {
        auto& player = racer<PlayerController>(form);
        player.speed = 300;
        s.onTriggerEnter(colliderOf(player));
        // The first entry is taken before any frame runs, which shows that entering does not
        // change the speed by itself. A car then loses 62.5 in each of two frames, 300 to 237.5 to
        // 175, and holds there.
        std::vector<float> seen{player.speed};
        for (int frame = 0; frame < 4; ++frame) {
            world.runFrame();
            seen.push_back(player.speed);
        }
        if (form == VT::Bike) {
            EXPECT_EQ(seen, std::vector<float>(5, 300)) << "a bike is not slowed";
        } else {
            EXPECT_EQ(seen, (std::vector<float>{300, 237.5f, 175, 175, 175}));
        }
        EXPECT_TRUE(s.triggerCollider()->enabled()) << "a player does not switch the trigger off";
        player.gameObject().setActive(false);
    }
}

TEST_F(Sections, GapDropsThePlayerAsACarAndLosesTheLevelTwoSecondsLater) {
    auto& button = world.createObject("button").addComponent<engine::Button>();
    formButtons->gameplaybtn = {&button};
    auto& player = racer<PlayerController>(VT::Airplan);
    MConstants::CurrentSelectedPlayer = &player;
    // The win flag is set and Falldawn cleared beforehand, the opposite of what the gap must
    // leave, so the checks prove that it changed both.
    MConstants::isPlayerWin = true;
    auto& rival = racer<AiController>(VT::Car);
    MConstants::Ai1 = &rival;
    player.Ismove = rival.Ismove = true;
    player.Falldawn = false;
    auto& gap = world.createObject("gap").addComponent<SpaceTrackController>();
    gap.onTriggerEnter(colliderOf(player));
    EXPECT_FALSE(button.gameObject().activeSelf());
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_TRUE(player.Falldawn);
    // The same controller changes from Airplan to Car as it enters, so it is a form that can fall.
    EXPECT_EQ(player.VehicleType, VT::Car);
    // Checks at 1.9 and 2.1 seconds enclose the two-second wait: until then the player still moves
    // and shows no result.
    world.runSeconds(1.9);
    EXPECT_TRUE(player.Ismove);
    EXPECT_EQ(stateOf(player), "Idle");
    world.runSeconds(0.2);
    EXPECT_FALSE(player.Ismove);
    EXPECT_FALSE(rival.Ismove);
    EXPECT_EQ(stateOf(player), "Fail");
}

TEST_F(Sections, WaterLaneSlowsBoatsAndOpensItsCollider) {
    auto& lane = world.createObject("water").addComponent<WaterLaneController>();
    engine::GameObject& child = world.createObject("child");
    child.setActive(false);
    lane.ChildCollider = &child;
    auto& car = racer<AiController>(VT::Car);
    car.speed = 400;
    // The collider opens for whichever racer enters, here a car, but the car keeps its speed of
    // 400.
    lane.onTriggerEnter(colliderOf(car));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FLOAT_EQ(car.speed, 400);

    auto& boat = racer<PlayerController>(VT::Boat);
    MConstants::CurrentSelectedPlayer = &boat;
    auto& rivalBoat = racer<AiController>(VT::Boat);
    lane.onTriggerEnter(colliderOf(boat));
    lane.onTriggerEnter(colliderOf(rivalBoat));
    // The boats get the same speeds as on a section that does not suit them, 80 for the player and
    // 150 for a rival, along with the Walk state.
    EXPECT_FLOAT_EQ(boat.speed, 80);
    EXPECT_EQ(stateOf(boat), "Walk");
    EXPECT_FLOAT_EQ(rivalBoat.speed, 150);
    EXPECT_EQ(stateOf(rivalBoat), "Walk");
}

}  // namespace
}  // namespace game::testing
