/*
 * Runs three timed scenes frame by frame (a lightning strike, a gorilla flight that ends in a
 * building's collapse, and a camera flight past four points) and checks what each has shown, moved
 * or released at given seconds. The scene roots are put together while switched off, so their
 * fields are filled before activation starts them. An expected moment is bracketed: the clock runs
 * to just before it, the old state is checked, and a short further run must show the new one. The
 * gorilla and camera tests extend the power-up world with builders of their own, while the
 * lightning test uses it as it is.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "game/powerups/cameramovement.h"
#include "game/powerups/king_kong_controller.h"
#include "game/powerups/light_bomb_controller.h"
#include "game/race/player_camera.h"
#include "tests/game/powerups/powerups_fixture.h"

namespace game::testing {
namespace {

using Scenes = PowerUpWorld;

// Both cases use the same root. The first ends with the controller switching itself off, so the
// second also shows that the scene can be switched on again from the start.
TEST_F(Scenes, LightningStrikesAfterOneSecondForThreeAndSwitchingOffEarlyHidesItAtOnce) {
    engine::GameObject& root = world.createObject("lightning");
    root.setActive(false);
    engine::GameObject& strike = world.createObject("strike", &root);
    auto& lightning = root.addComponent<LightBombController>();
    lightning.LightningStrike = &strike;
    struct Case {
        double offAfter;
    };  // < 0: left to run
    for (Case c : {Case{-1}, Case{2}}) {
        SCOPED_TRACE(c.offAfter);
        // The strike is shown by hand before the root goes on, so the first check can pass only if
        // activation hides it.
        strike.setActive(true);
        root.setActive(true);
        EXPECT_FALSE(strike.activeSelf()) << "hidden when switched on";
        world.runSeconds(0.9);
        EXPECT_FALSE(strike.activeSelf());
        world.runSeconds(0.2);
        EXPECT_TRUE(strike.activeSelf()) << "strikes at 1 s";
        if (c.offAfter > 0) {
            // 1.1 s have already run, so an offAfter of 2 leaves 0.9 s here and the switch-off
            // falls at 2 s, between the strike at 1 s and the end at 4 s.
            world.runSeconds(c.offAfter - 1.1);
            root.setActive(false);
            EXPECT_FALSE(strike.activeSelf()) << "switched off early: hidden at once";
            EXPECT_FALSE(lightning.isInvoking("ResetCamera"));
            EXPECT_FALSE(lightning.isInvoking("StrikeLight"));
        } else {
            // 0.9 + 0.2 + 2.8 makes 3.9 s, just before the end; the next 0.2 s carry the clock to
            // 4.1 s.
            world.runSeconds(2.8);
            EXPECT_TRUE(strike.activeSelf());
            world.runSeconds(0.2);
            EXPECT_FALSE(strike.activeSelf()) << "gone at 4 s";
            EXPECT_FALSE(root.activeSelf()) << "and the controller switches itself off";
        }
    }
}

class Gorilla : public PowerUpWorld {
protected:
    // A gorilla scene with `wayPoints` way points 5 units apart along x.
    KingKongController& scene(int wayPoints) {
        engine::GameObject& root = world.createObject("gorilla");
        root.transform().setPosition(spot());
        // Off until the camera, rock and way points are assigned; switching the root on at the end
        // is what starts the scene's clock.
        root.setActive(false);
        auto& kong = root.addComponent<KingKongController>();
        engine::GameObject& camera = world.createObject("cam1", &root);
        camera.setActive(false);
        camera.transform().setLocalPosition({0, 2, -10});
        // Differs from the 60 the flight test expects, so that value must have been set by the
        // controller on activation.
        camera.addComponent<engine::Camera>().fieldOfView = 40;
        kong.cam1 = &camera;
        kong.KingKong = &world.createObject("kong", &root);
        kong.rock = &world.createObject("rock", &root);
        for (int i = 0; i < wayPoints; ++i) {
            engine::GameObject& p = world.createObject("way", &root);
            // Way point i sits at x = 5 * (i + 1) in the root's space, so three of them are at 5,
            // 10 and 15, all away from the camera's start.
            p.transform().setLocalPosition({5.0f * static_cast<float>(i + 1), 2, 0});
            kong.targetPositions.emplace_back(&p);
        }
        kong.targetLook = &world.createObject("look", &root);
        root.setActive(true);
        return kong;
    }
};

// One way point is tried as well as three, because then the first target is already the last and
// the index must stay 0. The first scene is still on while the second runs; each has its own spot
// and is checked through its own controller.
TEST_F(Gorilla, CameraFliesFromThreeSecondsAndStopsAtTheLastWayPoint) {
    for (int wayPoints : {3, 1}) {
        SCOPED_TRACE(wayPoints);
        KingKongController& kong = scene(wayPoints);
        engine::GameObject& camera = *kong.cam1;
        EXPECT_TRUE(camera.activeSelf());
        EXPECT_EQ(camera.getComponent<engine::Camera>()->fieldOfView, 60);
        EXPECT_FALSE(kong.rock->activeSelf());
        const engine::Vector3 start = camera.transform().position();
        world.runSeconds(2.9);
        EXPECT_EQ(camera.transform().position(), start) << "still for three seconds";
        world.runSeconds(1.2);
        EXPECT_TRUE(kong.rock->activeSelf()) << "the rock at 4 s";
        // This reaches 6.1 s, so the camera has about three seconds of flight to get to the last
        // way point.
        world.runSeconds(2);
        EXPECT_EQ(kong.wayPoint(), wayPoints - 1);
        const engine::Vector3 last = kong.targetPositions.back()->transform().position();
        EXPECT_LT(engine::Vector3::distance(camera.transform().position(), last), 1e-4);
        // At 8.1 s the scene is still short of its end at ten seconds, so the camera is seen
        // resting at the last point, not put back.
        world.runSeconds(2);
        EXPECT_EQ(kong.wayPoint(), wayPoints - 1) << "it never goes past the last";
        EXPECT_LT(engine::Vector3::distance(camera.transform().position(), last), 1e-4);
    }
}

TEST_F(Gorilla, AtTenSecondsThePiecesAreReleasedTheSceneEndsAndTheCameraGoesBack) {
    ColapsController& c = collapse();
    // Two pieces show both outcomes of the release: index 0 is switched off as the first of its
    // four, and index 1 must lose its kinematic flag.
    auto made = pieces(2);
    KingKongController& kong = scene(2);
    const engine::Vector3 cameraStart = kong.cam1->transform().localPosition();
    world.runSeconds(9.9);
    EXPECT_TRUE(kong.gameObject().activeSelf());
    EXPECT_TRUE(bodyOf(*made[1]).isKinematic());
    world.runSeconds(0.2);
    EXPECT_FALSE(kong.gameObject().activeSelf());
    EXPECT_FALSE(shown(*made[0])) << "every fourth piece from the first is switched off";
    EXPECT_FALSE(bodyOf(*made[1]).isKinematic());
    EXPECT_EQ(kong.cam1->transform().localPosition(), cameraStart);
    EXPECT_EQ(hud->CurrentObjectsFractured, 0) << "releasing counts nothing; the blow does";
    // The scene has switched itself off by now, so the blow is delivered by a direct call.
    kong.DestroyBuilding();
    world.runSeconds(0.1);
    EXPECT_TRUE(hud->goalReached());
    (void)c;
}

// Wires a racer, a chase camera and a flight over four points, with the flight's rig still off. A
// test starts the flight by switching the rig on or by calling StartAction.
class Cinematic : public PowerUpWorld {
protected:
    void SetUp() override {
        PowerUpWorld::SetUp();
        engine::GameObject& chaseObject = world.createObject("chase");
        chaseObject.transform().setPosition({0, 3, -4});
        chase = &chaseObject.addComponent<Playercamera>();
        hub->Currentplycam = chase;
        player = &racer<PlayerController>(VehicleType::Car);
        MConstants::CurrentSelectedPlayer = player;
        engine::GameObject& rig = world.createObject("cinematic");
        rig.setActive(false);
        flight = &rig.addComponent<Cameramovement>();
        // Both camera fields name the rig itself, so one transform gives the flight's position and
        // its view.
        flight->Camera = &rig;
        flight->MainCam = &rig;
        // The points are 2 units apart, so a step of 0.5 takes four moves from one to the next.
        flight->TimeScaleUp = 0.5f;
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& p = world.createObject("point");
            p.transform().setPosition({2.0f * static_cast<float>(i + 1), 3, 0});
            flight->Target.emplace_back(&p);
        }
    }
    engine::Vector3 point(int i) const { return flight->Target[static_cast<size_t>(i)]->transform().position(); }

    Playercamera* chase = nullptr;
    PlayerController* player = nullptr;
    Cameramovement* flight = nullptr;
};

TEST_F(Cinematic, FlightVisitsThePointsWatchingTheRacerAndHandsBackToTheChaseCamera) {
    engine::GameObject& camPoint = world.createObject("camTarget", &player->gameObject());
    player->Camtarget = &camPoint;
    player->transform().setPosition({0, 0, 40});
    flight->gameObject().setActive(true);  // its first frame starts the flight at point 0
    world.runFrame();
    EXPECT_FALSE(chase->gameObject().activeSelf()) << "the chase camera is switched off";
    EXPECT_TRUE(flight->Place);
    const engine::Transform& rig = flight->gameObject().transform();
    // Both vectors have length one, so a dot product above 0.999 means the view is within about
    // 2.6 degrees of the racer.
    const engine::Vector3 toRacer = (player->transform().position() - rig.position()).normalized();
    EXPECT_GT(engine::Vector3::dot(rig.forward(), toRacer), 0.999f) << "the drawn camera looks at the racer";
    // The frame limit makes a flight that does not end fail the next check instead of hanging the
    // test.
    for (int i = 0; i < 200 && flight->Place; ++i) world.runFrame();
    EXPECT_FALSE(flight->Place);
    EXPECT_EQ(flight->progress(), 3);
    // Reached the third point, then one step of 0.5 toward the fourth, and stopped there.
    EXPECT_NEAR(engine::Vector3::distance(rig.position(), point(2)), 0.5f, 1e-4);
    EXPECT_TRUE(chase->gameObject().activeSelf()) << "the chase camera takes over again";
    EXPECT_EQ(chase->target.get(), &camPoint) << "following the current form";
    EXPECT_FALSE(flight->gameObject().activeSelf()) << "and the flight's camera is off";
}

TEST_F(Cinematic, StartActionMinusOnePicksPointZeroOneOrTwoAndKeepsTheProgress) {
    std::set<int> picked;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::global().setSeed(seed);
        // No frame runs between the calls, so the progress and the rig's place come from
        // StartAction alone. Target holds four points, yet index 3 must not be drawn.
        flight->StartAction(-1);
        picked.insert(flight->flyingTo());
        EXPECT_EQ(flight->progress(), 0);
        EXPECT_TRUE(flight->Place);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
    const engine::Vector3 chaseAt = chase->transform().position();
    EXPECT_EQ(flight->gameObject().transform().position(), chaseAt) << "it starts where the chase camera is";
}

}  // namespace
}  // namespace game::testing
