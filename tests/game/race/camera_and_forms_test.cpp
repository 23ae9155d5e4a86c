/*
 * Switches the player between vehicle forms through the hub and follows a moving racer with the
 * race camera. The form tests fill hub->Playerlist by hand, make the car the current player, call
 * Transformation with a list position and read the result back from MConstants and the form
 * objects. The camera tests set the current player, call TargetReset and then run simulated time,
 * so the offset can be compared with a rate multiplied by seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "game/race/player_camera.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

using VT = VehicleType;

// playerForms must run before form(), which dereferences the index, the list entry and the
// component without checking them.
class Forms : public RaceWorld {
protected:
    // All eight player forms in the hub's list, switched off; returns the one of `form`.
    PlayerController& playerForms(VT active) {
        // Values are appended in rising order, so the form with value v stands at position v - 1,
        // the position Transformation takes.
        for (int value = 1; value <= 8; ++value) {
            auto& form = racer<PlayerController>(static_cast<VT>(value), false);
            hub->Playerlist.emplace_back(&form.gameObject());
        }
        // The start at height 1 and z 100 is the base of the expected positions: the plane ends 2
        // higher, the boat 1 further on, the tank unmoved.
        auto& current = form(active);
        current.transform().setPosition({0, 1, 100});
        current.gameObject().setActive(true);
        MConstants::CurrentSelectedPlayer = &current;
        return current;
    }
    PlayerController& form(VT type) { return *hub->Playerlist[*formIndex(type)]->getComponent<PlayerController>(); }
};

TEST_F(Forms, PlayerFormChangeCarriesThePositionWithEachFormsLift) {
    struct Case {
        VT to;
        engine::Vector3 at;
    };
    const Case cases[] = {
        {VT::Airplan, {0, 3, 100}}, {VT::Boat, {0, 1, 101}}, {VT::Snowblower, {0, 1, 101}}, {VT::Tank, {0, 1, 100}}};
    for (const Case& c : cases) {
        // Without clearing, a second round would append at positions 8 to 15, while form() would
        // still find the switched-off forms of the first round.
        hub->Playerlist.clear();
        playerForms(VT::Car);
        hub->Transformation(static_cast<int>(c.to) - 1);
        PlayerController& changed = form(c.to);
        EXPECT_EQ(MConstants::CurrentSelectedPlayer.get(), &changed);
        EXPECT_TRUE(changed.gameObject().activeSelf());
        EXPECT_FALSE(form(VT::Car).gameObject().activeSelf());
        EXPECT_EQ(changed.transform().position(), c.at) << static_cast<int>(c.to);
        EXPECT_FLOAT_EQ(changed.speed, playerCatalogueSpeed(c.to));
        EXPECT_TRUE(changed.Falldawn);
        // Forms of a finished round stay in the world, so they are switched off before the next
        // set is made.
        for (auto& f : hub->Playerlist) f->setActive(false);
    }
}

TEST_F(Forms, RefusedChangesOnlyLog) {
    PlayerController& car = playerForms(VT::Car);
    engine::LogCapture log;
    for (int index : {3, 8, -1}) hub->Transformation(index);  // the active form, then out of range
    EXPECT_EQ(log.count("index out of bound"), 3u);
    // playerForms fills the player list and no rival lane, so this call has no rival form to
    // change to.
    hub->AiTransformation(8, {}, 1);
    EXPECT_EQ(log.count("index out of bound"), 4u) << "empty or short rival lists refuse too";
    EXPECT_EQ(MConstants::CurrentSelectedPlayer.get(), &car);
    MConstants::isPlayerWin = true;
    // Position 0 is a valid, inactive form, so the win flag alone can refuse it, and the log count
    // must stay at 4.
    hub->Transformation(0);
    EXPECT_EQ(MConstants::CurrentSelectedPlayer.get(), &car) << "no change after a win";
    EXPECT_EQ(log.count("index out of bound"), 4u);
}

class Camera : public RaceWorld {
protected:
    // The world belongs to the base class, so it is built before the physics system and outlives
    // it.
    engine::PhysicsSystem physics{world};
};

TEST_F(Camera, DriftsBackWhileTheCarMovesAndReturnsWhenItStops) {
    auto& car = racer<PlayerController>(VT::Car, false);
    // The body is added while the car is still switched off, so it is in place when the car is
    // activated.
    auto& body = car.gameObject().addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    car.gameObject().setActive(true);
    car.Falldawn = false;
    car.Ismove = true;
    // The base z of -6 gives the limit checked below: -6 - 5 = -11.
    car.TargetOffset = {0, 2, -6};
    car.Camtarget = &car.gameObject();
    MConstants::CurrentSelectedPlayer = &car;
    auto& camera = world.createObject("camera").addComponent<Playercamera>();
    camera.TargetReset(&car);
    EXPECT_FLOAT_EQ(camera.tempoffset.z, -11);
    world.runSeconds(2);
    EXPECT_NEAR(camera.offset().z, -8, 0.05) << "1 unit a second";
    // Seven seconds at 1 unit a second would reach -13, so -11 here shows the limit holding.
    world.runSeconds(5);
    EXPECT_NEAR(camera.offset().z, -11, 0.05) << "at most 5 units beyond the base";
    car.Ismove = false;
    world.runSeconds(2);
    EXPECT_NEAR(camera.offset().z, -8, 0.05) << "1.5 units a second back";
    // The way from -8 back to -6 takes about 1.3 s at 1.5 units a second, which leaves the rest of
    // the 3 s for the smoothing.
    world.runSeconds(3);
    const engine::Vector3 desired = car.transform().transformPoint(camera.offset());
    EXPECT_NEAR((camera.transform().position() - desired).length(), 0, 0.05) << "the smoothing settles";
}

TEST_F(Camera, BoatKeepsTheOffset) {
    auto& boat = racer<PlayerController>(VT::Boat, false);
    boat.gameObject().addComponent<engine::Rigidbody>().setUseGravity(false);
    boat.gameObject().setActive(true);
    boat.Falldawn = false;
    boat.Ismove = true;
    boat.TargetOffset = {0, 2, -6};
    boat.Camtarget = &boat.gameObject();
    MConstants::CurrentSelectedPlayer = &boat;
    auto& camera = world.createObject("camera").addComponent<Playercamera>();
    camera.TargetReset(&boat);
    // A drifting car would stand at -8 after these two seconds; the boat's offset must still be
    // exactly -6.
    world.runSeconds(2);
    EXPECT_FLOAT_EQ(camera.offset().z, -6);
}

}  // namespace
}  // namespace game::testing
