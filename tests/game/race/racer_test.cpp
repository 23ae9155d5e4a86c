/*
 * Checks what happens to player and rival racers when they touch track sections, the finish
 * barrier and climb volumes, and how they drive under the physics engine. The first tests call the
 * collision and trigger callbacks by hand, so a contact happens exactly when the test says and the
 * resulting speed and animation state can be read straight away. The later ones add a physics
 * system, a HUD and a loaded level, and let simulated time move the racers. MConstants holds state
 * shared by all of them, such as the selected player and the win flag, so a test sets what it
 * depends on before it makes contact or runs frames.
 */
#include <gtest/gtest.h>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/slider.h"
#include "game/levels/levels_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/physics_layers.h"
#include "game/race/vehicle_area_manger.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

using VT = VehicleType;

// Adds one helper to the shared race world. Sections made with it are bare objects without a
// collider, enough for contacts that are handed to a racer directly.
class Racers : public RaceWorld {
protected:
    // Takes the form list by value and moves it into the section, so each section starts with a
    // list of its own. The suited bike track test relies on this to show that two lists become
    // one.
    VehicleArea_Manger& section(VehicleTypeList forms, bool bikeTrack = false) {
        auto& s = world.createObject("section").addComponent<VehicleArea_Manger>();
        s.AreaType = std::move(forms);
        s.IsbikeTrack = bikeTrack;
        return s;
    }
};

// A player is suited to a section that lists its form, or that lists Defualt, and then gets its
// catalogue speed. Otherwise it gets a penalty speed that depends on the form: 400 for Airplan, 80
// for Boat, 150 for the others tried here.
TEST_F(Racers, PlayerSpeedAndAnimationFollowTheSectionItTouches) {
    struct Case {
        VT form;
        VehicleTypeList area;
        bool bikeTrack;
        float speed;        // < 0: the form's catalogue speed
        const char* state;  // "Idle": left as it was
    };
    // A negative speed stands for the catalogue value, so the table needs no change when the
    // catalogue does. For example, Bike on {Car, Bike} carries -1 and expects
    // playerCatalogueSpeed(Bike), while Bike on {Car} expects 150. The bike track flag changes the
    // state of a suited bike from Run to Slide.
    const Case cases[] = {
        {VT::Car, {VT::Defualt}, false, -1, "Idle"},       {VT::Car, {VT::Boat}, false, 150, "Idle"},
        {VT::Airplan, {VT::Car}, false, 400, "Idle"},      {VT::Bike, {VT::Car}, false, 150, "Run"},
        {VT::Boat, {VT::Car}, false, 80, "Walk"},          {VT::Tank, {VT::Car}, false, 150, "Idle"},
        {VT::Snowblower, {VT::Car}, false, 150, "Idle"},   {VT::Bike, {VT::Bike}, true, -1, "Slide"},
        {VT::Bike, {VT::Car, VT::Bike}, false, -1, "Run"}, {VT::Boat, {VT::Boat}, false, -1, "Run"},
    };
    for (const Case& c : cases) {
        auto& player = racer<PlayerController>(c.form);
        MConstants::CurrentSelectedPlayer = &player;
        // A contact that left the speed alone would fail in every row, because 1 matches no
        // expected result.
        player.speed = 1;  // neither the penalty nor the catalogue speed
        player.onCollisionEnter(contactWith(section(c.area, c.bikeTrack).gameObject()));
        const float expected = c.speed < 0 ? playerCatalogueSpeed(c.form) : c.speed;
        EXPECT_FLOAT_EQ(player.speed, expected) << static_cast<int>(c.form);
        EXPECT_EQ(stateOf(player), c.state) << static_cast<int>(c.form);
        // A penalty must not lose the normal speed: Backupspeed has to hold the catalogue value
        // while speed holds the reduced one. Suited rows skip this check.
        if (c.speed >= 0) {
            EXPECT_FLOAT_EQ(player.Backupspeed, playerCatalogueSpeed(c.form));
        }
        // Every row creates another racer in the same world, so the finished one is switched off
        // before the next is made.
        player.gameObject().setActive(false);
    }
}

// Two rules differ from the player's. Defualt in the list does not suit a rival, so Car on
// {Defualt} drops to 150 where a player would keep its catalogue speed. The penalties differ too:
// 200 for Airplan instead of 400, and 150 for Boat instead of 80.
TEST_F(Racers, RivalNeedsItsOwnFormListedAndRunsAtThePlayerCatalogueSpeed) {
    struct Case {
        VT form;
        VehicleTypeList area;
        bool bikeTrack;
        float speed;  // < 0: the form's player catalogue speed
        const char* state;
    };
    const Case cases[] = {
        {VT::Car, {VT::Car}, false, -1, "Idle"},      {VT::Car, {VT::Defualt}, false, 150, "Idle"},
        {VT::Airplan, {VT::Car}, false, 200, "Idle"}, {VT::Bike, {VT::Car}, false, 150, "Run"},
        {VT::Boat, {VT::Car}, false, 150, "Walk"},    {VT::Tank, {VT::Boat}, false, 150, "Idle"},
        {VT::Bike, {VT::Bike}, true, -1, "Slide"},    {VT::Boat, {VT::Boat}, false, -1, "Run"},
    };
    for (const Case& c : cases) {
        auto& rival = racer<AiController>(c.form);
        // A rival starts from its own catalogue, and the first section moves it to the player's.
        // Checking the starting value first shows that the change comes from the contact.
        EXPECT_FLOAT_EQ(rival.speed, rivalCatalogueSpeed(c.form)) << "before any section";
        rival.onCollisionEnter(contactWith(section(c.area, c.bikeTrack).gameObject()));
        const float expected = c.speed < 0 ? playerCatalogueSpeed(c.form) : c.speed;
        EXPECT_FLOAT_EQ(rival.speed, expected) << static_cast<int>(c.form);
        EXPECT_EQ(stateOf(rival), c.state) << static_cast<int>(c.form);
        if (c.speed >= 0) {
            // The kept speed also comes from the player's catalogue, not from the rival one that
            // was in force before the contact.
            EXPECT_FLOAT_EQ(rival.Backupspeed, playerCatalogueSpeed(c.form));
        }
        rival.gameObject().setActive(false);
    }
}

// The list is handed over as a shared handle, not copied. The road starts with {Car}; after the
// contact it points at the bike track's {Bike}, so adding Boat through one section makes the size
// seen through the other 2.
TEST_F(Racers, SuitedBikeTrackHandsItsFormsToThePreviousSection) {
    auto& road = section({VT::Car});
    auto& bikes = section({VT::Bike}, true);
    bikes.PreviousTrack = &road;
    auto& player = racer<PlayerController>(VT::Bike);
    MConstants::CurrentSelectedPlayer = &player;
    player.onCollisionEnter(contactWith(bikes.gameObject()));
    EXPECT_EQ(road.AreaType.items, bikes.AreaType.items) << "one list, shared";
    bikes.AreaType.items->push_back(VT::Boat);
    EXPECT_EQ(road.AreaType.get().size(), 2u);
}

TEST_F(Racers, FinishBarrierStopsAndPlaysTheResultOfTheFinishTrigger) {
    engine::GameObject& barrier = world.createObject("barrier");
    barrier.setTag("FinshLine");
    // The flag is a child of the barrier and starts switched off, so finding it on after a contact
    // shows that the win turned it on.
    engine::GameObject& flag = world.createObject("flag", &barrier);
    flag.setActive(false);
    // The loss has to come first. Nothing in this loop switches the flag off again, so after a win
    // it could still be on when the loss expects it off.
    for (bool won : {false, true}) {
        MConstants::isPlayerWin = won;
        auto& player = racer<PlayerController>(VT::Car);
        auto& rival = racer<AiController>(VT::Car);
        MConstants::CurrentSelectedPlayer = &player;
        player.Ismove = rival.Ismove = true;
        player.onCollisionEnter(contactWith(barrier));
        rival.onCollisionEnter(contactWith(barrier));
        EXPECT_FALSE(player.Ismove);
        EXPECT_FALSE(rival.Ismove);
        // Both racers read the same win flag but mirror each other: when the player plays Win the
        // rival plays Fail, and the other way round.
        EXPECT_EQ(stateOf(player), won ? "Win" : "Fail");
        EXPECT_EQ(stateOf(rival), won ? "Fail" : "Win");
        EXPECT_EQ(flag.activeSelf(), won);
    }
}

// Heights are counted from where the plane enters: it starts at y = 10, climbs to 13 and sinks
// back to 10. Movement goes in steps, so each end may be passed by less than one step. With a
// descent step of 0.07 the player's plane must end above 9.93 and no higher than 10.
TEST_F(Racers, AeroplaneClimbsToThreeAboveTheVolumeAndSinksBackToIt) {
    struct Case {
        bool player;
        float descentStep;
    };
    for (Case c : {Case{true, 0.07f}, Case{false, 0.08f}}) {
        engine::GameObject& up = world.createObject("up");
        up.setTag("Isup");
        auto& upVolume = up.addComponent<engine::BoxCollider>();
        engine::GameObject& down = world.createObject("down");
        down.setTag("IsDwan");
        auto& downVolume = down.addComponent<engine::BoxCollider>();
        // The two controllers are unrelated pointer types to the conditional operator, so one
        // branch is cast to the common base and the other converts to it. Both kinds then run
        // through the same calls below.
        engine::Component* plane = c.player ? static_cast<engine::Component*>(&racer<PlayerController>(VT::Airplan))
                                            : &racer<AiController>(VT::Airplan);
        // The cast back down is valid because c.player is also what chose a PlayerController
        // above.
        if (c.player) MConstants::CurrentSelectedPlayer = static_cast<PlayerController*>(plane);
        plane->transform().setPosition({0, 10, 0});
        plane->onTriggerEnter(upVolume);
        // Three seconds is more than the climb needs, so the check also shows that the plane stops
        // at the top and does not keep rising.
        world.runSeconds(3);
        float top = plane->transform().position().y;
        EXPECT_GE(top, 13.0f);
        EXPECT_LT(top, 13.05f);
        plane->onTriggerEnter(downVolume);
        world.runSeconds(3);
        float bottom = plane->transform().position().y;
        EXPECT_LE(bottom, 10.0f);
        EXPECT_GT(bottom, 10.0f - c.descentStep);
        plane->gameObject().setActive(false);
    }
}

// Uses the same tag and starting height as the aeroplane test, so the form is what makes the
// difference: a car must neither set isup nor leave y = 10.
TEST_F(Racers, OtherFormsIgnoreClimbVolumes) {
    engine::GameObject& up = world.createObject("up");
    up.setTag("Isup");
    auto& volume = up.addComponent<engine::BoxCollider>();
    auto& car = racer<PlayerController>(VT::Car);
    MConstants::CurrentSelectedPlayer = &car;
    car.transform().setPosition({0, 10, 0});
    car.onTriggerEnter(volume);
    world.runSeconds(1);
    EXPECT_FALSE(car.isup);
    EXPECT_FLOAT_EQ(car.transform().position().y, 10);
}

// Driving with the physics engine: a level 1000 long, the HUD's progress bar.
class Driving : public Racers {
protected:
    // The HUD and level objects are switched off while their references are filled in, so neither
    // is active with half of them unset. The finish lies at z = 1000 and the spawn point is left
    // where it was created, which makes a racer's z divided by 1000 its share of the level. The
    // closing frame lets the new components run once before a test adds racers.
    void SetUp() override {
        Racers::SetUp();
        engine::GameObject& hudObject = world.createObject("hud");
        hudObject.setActive(false);
        hud = &hudObject.addComponent<HudMenuManager>();
        hud->UserPosition = &world.createObject("bar").addComponent<engine::Slider>();
        hud->AI1Position = &world.createObject("ai1").addComponent<engine::Slider>();
        hud->AI2Position = &world.createObject("ai2").addComponent<engine::Slider>();
        hudObject.setActive(true);
        engine::GameObject& levelObject = world.createObject("level");
        levelObject.setActive(false);
        auto& level = levelObject.addComponent<Level>();
        level.spawnPoint = &world.createObject("spawn");
        level.FinshPoint = &world.createObject("finish");
        level.FinshPoint->transform().setPosition({0, 0, 1000});
        auto& catalogue = world.createObject("levels").addComponent<LevelsManager>();
        catalogue.Levels = {&level};
        catalogue.LoadLevel();
        world.runFrame();
    }
    template <class Racer>
    Racer& driver(VT form, float z) {
        // The racer is made switched off and gets its body and position first, so it becomes
        // active already in place.
        auto& r = racer<Racer>(form, false);
        auto& body = r.gameObject().template addComponent<engine::Rigidbody>();
        // With gravity off, any drop seen in these tests comes from the racer's own falling code
        // and not from the physics engine.
        body.setUseGravity(false);
        r.transform().setPosition({0, 0, z});
        r.gameObject().setActive(true);
        r.Ismove = true;
        return r;
    }
    // The world belongs to the base fixture, so it is built before this system and outlives it.
    engine::PhysicsSystem physics{world};
    HudMenuManager* hud = nullptr;
};

TEST_F(Driving, ProgressBarsReadTheShareOfTheLevelCoveredUntilThePlayerWins) {
    auto& player = driver<PlayerController>(VT::Car, 750);
    MConstants::CurrentSelectedPlayer = &player;
    // Racers start out falling and make no forward progress until they land. There is no ground
    // here, so the flag is cleared by hand.
    player.Falldawn = false;
    auto& second = driver<AiController>(VT::Car, 500);
    second.AINumber = 2;
    second.Falldawn = false;
    world.runFrame();
    // 750 of 1000 gives 0.75. The tolerance of 0.001 is one unit of track, which leaves room for
    // the distance driven in the single frame.
    EXPECT_NEAR(hud->UserPosition->value(), 0.75f, 1e-3f);
    EXPECT_NEAR(hud->AI2Position->value(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(hud->AI1Position->value(), 0) << "AINumber 2 drives only its own bar";
    EXPECT_GT(player.transform().position().z, 750);
    MConstants::isPlayerWin = true;
    const float frozen = hud->UserPosition->value();
    world.runSeconds(1);
    EXPECT_GT(player.transform().position().z, 750.1f) << "still driving";
    EXPECT_FLOAT_EQ(hud->UserPosition->value(), frozen);
}

TEST_F(Driving, FormSwitchedOnInMidAirDropsUntilItTouchesTheGround) {
    engine::GameObject& ground = world.createObject("ground");
    ground.setLayer(kRoadLayer);
    ground.addComponent<engine::BoxCollider>().setSize({20, 1, 2000});
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0. It is 2000 long around
    // z = 500 and reaches from -500 to 1500.
    ground.transform().setPosition({0, -0.5f, 500});
    auto& car = driver<PlayerController>(VT::Car, 100);
    car.transform().setPosition({0, 3, 100});
    MConstants::CurrentSelectedPlayer = &car;
    ASSERT_TRUE(car.Falldawn);
    // 0.2 seconds at that rate is a drop of 1.6, from y = 3 to about 1.4: below 2, but still short
    // of the ground.
    world.runSeconds(0.2);  // falling at 400 x 0.02 = 8 units a second
    EXPECT_LT(car.transform().position().y, 2);
    EXPECT_TRUE(car.Falldawn);
    EXPECT_NEAR(car.transform().position().z, 100, 1e-3) << "no forward progress while falling";
    ASSERT_TRUE(world.runUntil([&] { return !car.Falldawn; }, 10));
    world.runSeconds(1);
    EXPECT_GT(car.transform().position().z, 101);

    auto& plane = driver<PlayerController>(VT::Airplan, 0);
    // Set 5 to the side of the car and high above the ground, so it touches neither. Falldawn is
    // not cleared here, since the form alone must keep it level.
    plane.transform().setPosition({5, 20, 0});
    world.runSeconds(1);
    EXPECT_NEAR(plane.transform().position().y, 20, 1e-3) << "an aeroplane never drops";
    EXPECT_GT(plane.transform().position().z, 1);
}

// Sections lie end to end with their tops flush. A racer sunk into the ground whose front reaches
// a seam used to meet the next box's front face there and stay for good: 30 micrometres sunk
// with its front exactly on the seam (level 10, seed 2, at the bot's default reaction), or a
// whole step's fall deep after a bump lifted it (forms twice as fast). A wall a little higher
// still stops it.
TEST_F(Driving, RacersRideOverTheSeamBetweenSectionsButNotOverAWall) {
    // Builds a box from its two ends and its top. For example, ground(10, 40, 0) is 30 long,
    // centred at z = 25 and y = -0.5, and meets the first box at z = 10.
    auto ground = [&](float fromZ, float toZ, float top) {
        engine::GameObject& box = world.createObject("ground");
        box.setLayer(kRoadLayer);
        box.addComponent<engine::BoxCollider>().setSize({20, 1, toZ - fromZ});
        box.transform().setPosition({0, top - 0.5f, (fromZ + toZ) / 2});
    };
    ground(0, 10, 0);
    ground(10, 40, 0);
    ground(20, 40, 1);  // a wall 1 high from z = 20: no seam
    constexpr float kHalfLength = 1.1f;
    // Puts the box's underside sink below the ground and its front sink / 3 past the seam. For a
    // sink of 0.3 the centre is at y = 0.2 and the front at z = 10.1, so the overlap is 0.1 along
    // the track but 0.3 downwards.
    auto place = [&](auto& racer, float x, float sink) {
        racer.gameObject().template getComponent<engine::BoxCollider>()->setSize({1.6f, 1, 2 * kHalfLength});
        // As the racers' templates have it: no gravity, no turning.
        racer.gameObject().template getComponent<engine::Rigidbody>()->setConstraints(
            engine::RigidbodyConstraints::FreezeRotation);
        // Less across the seam than down into the ground.
        racer.transform().setPosition({x, 0.5f - sink, 10 - kHalfLength + sink / 3});
        racer.Falldawn = false;
    };
    std::vector<engine::Component*> racers;
    // Racers stand at x = -8, -6, -4 and -2. Each is 1.6 wide, so 0.4 stays free between
    // neighbours and none can hold another back.
    float x = -8;
    for (float sink : {3e-5f, 0.3f}) {
        auto& player = driver<PlayerController>(VT::Car, 0);
        MConstants::CurrentSelectedPlayer = &player;
        place(player, x, sink);
        auto& rival = driver<AiController>(VT::Car, 0);
        place(rival, x + 2, sink);
        racers.insert(racers.end(), {&player, &rival});
        x += 4;
    }
    world.runFrame();  // their first frames set their catalogue speeds
    // The cast gives null for players, so only rivals get the new speed. Set before the frame
    // above, it would be overwritten by the catalogue value.
    for (engine::Component* racer : racers)
        if (auto* rival = dynamic_cast<AiController*>(racer)) rival->speed = 400;
    world.runSeconds(2);
    for (engine::Component* racer : racers) {
        // A racer stuck at the seam would keep its front near z = 10, so passing 12 proves it got
        // across. The upper limit of 20.2 allows a slight overlap with the wall face at 20.
        const float front = racer->transform().position().z + kHalfLength;
        EXPECT_GT(front, 12) << racer->gameObject().name() << " at x " << racer->transform().position().x
                             << " rode over the seam";
        EXPECT_LT(front, 20.2f) << racer->gameObject().name() << " is held by the wall";
    }
}

}  // namespace
}  // namespace game::testing
