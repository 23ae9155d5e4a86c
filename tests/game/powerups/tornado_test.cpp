/*
 * Checks how the tornado takes pieces in, how it pulls and turns them, and how its camera scene
 * starts and ends. The funnel alternates between removing a piece and capturing it, and the
 * captured ones are then orbited in its fixed update. Forces are read straight from pullOn and
 * compared as ratios, so the tests depend on the shape of the law and not on its scale. Because
 * the first piece to enter is switched off, a test that needs a captured piece must send in
 * another one before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "game/powerups/rotate_tor.h"
#include "game/powerups/tor_gravity.h"
#include "game/powerups/tornado_controller.h"
#include "game/powerups/tornado_gravity.h"
#include "tests/game/powerups/powerups_fixture.h"

namespace game::testing {
namespace {

class Tornado : public PowerUpWorld {
protected:
    // Places a kinematic trigger funnel at the origin, which the spots of the other helpers avoid.
    // It is its own target, so offsets and orbits are measured from (0, 0, 0). The object stays
    // switched off until its fields are set.
    void SetUp() override {
        PowerUpWorld::SetUp();
        engine::GameObject& f = world.createObject("funnel");
        f.setActive(false);
        f.addComponent<engine::Rigidbody>().setKinematic(true);
        f.addComponent<engine::BoxCollider>().setTrigger(true);
        funnel = &f.addComponent<TornadoGravity>();
        funnel->targetTransform = &f;
        funnel->ForceG = 1;
        funnel->BodyKoeff = 1;
        f.setActive(true);
        world.runFrame();
    }
    engine::Collider& colliderOfPiece(FractureControoler& p) {
        return *p.gameObject().getComponent<engine::BoxCollider>();
    }

    TornadoGravity* funnel = nullptr;
};

TEST_F(Tornado, FunnelRemovesTheFirstPieceCapturesTheSecondAndSoOnIgnoringOtherColliders) {
    std::vector<FractureControoler*> joined;
    floor(4, &joined);
    engine::GameObject& bodiless = world.createObject("bodiless");
    bodiless.transform().setPosition(spot());
    bodiless.addComponent<FractureControoler>();
    auto& plain = world.createObject("plain");
    plain.transform().setPosition(spot());
    plain.addComponent<engine::Rigidbody>();
    // Both must pass through: one has the fracture component but was given no Rigidbody, the other
    // a Rigidbody but no fracture component.
    funnel->onTriggerEnter(bodiless.addComponent<engine::BoxCollider>());
    funnel->onTriggerEnter(plain.addComponent<engine::BoxCollider>());
    for (FractureControoler* p : joined) funnel->onTriggerEnter(colliderOfPiece(*p));
    EXPECT_EQ(hud->CurrentObjectsFractured, 4) << "every piece is broken off; the other colliders pass";
    for (size_t i = 0; i < joined.size(); ++i) {
        SCOPED_TRACE(i);
        FractureControoler& p = *joined[i];
        // Counting from 0, pieces 1 and 3 are captured while 0 and 2 are broken off and switched
        // off, which leaves two in the set.
        const bool captured = i % 2 == 1;
        EXPECT_EQ(shown(p), captured);
        EXPECT_EQ(funnel->captures(bodyOf(p)), captured);
        if (captured) {
            EXPECT_EQ(p.transform().parent(), nullptr);
            EXPECT_EQ(bodyOf(p).constraints(), engine::RigidbodyConstraints::None);
        }
    }
    EXPECT_EQ(funnel->capturedCount(), 2u);
    // A captured piece leaving the funnel is no longer pulled but stays a free body.
    funnel->onTriggerExit(colliderOfPiece(*joined[1]));
    EXPECT_FALSE(funnel->captures(bodyOf(*joined[1])));
    EXPECT_FALSE(bodyOf(*joined[1]).isKinematic());
    EXPECT_TRUE(funnel->captures(bodyOf(*joined[3])));
    // Switching the funnel off empties the set, but its count goes on: the next piece is the fifth.
    funnel->gameObject().setActive(false);
    funnel->gameObject().setActive(true);
    EXPECT_EQ(funnel->capturedCount(), 0u);
    FractureControoler& fifth = piece();
    // The piece gets its first frame before it meets the funnel, as the earlier ones did.
    world.runFrame();
    funnel->onTriggerEnter(colliderOfPiece(fifth));
    EXPECT_FALSE(shown(fifth));
}

TEST_F(Tornado, PullDoublesWithTheConstantAndFallsWithDistanceSquaredInTheFunnelLinearlyInTheAttractor) {
    engine::GameObject& a = world.createObject("attractor");
    a.transform().setPosition(spot());
    // The mass decides the direction of the pull: the masses of 2 and 0.25 tried below lie on
    // either side of this 0.5.
    a.addComponent<engine::Rigidbody>().setMass(0.5f);
    auto& attractor = a.addComponent<TorGravity>();
    attractor.BodyKf = 1;
    world.runFrame();
    struct Case {
        float constant, distance, funnelRatio, attractorRatio;
    };
    // Doubling the constant doubles both pulls. Doubling the distance leaves 1/4 in the funnel and
    // 1/2 in the attractor, so doing both gives 2/4 = 0.5 and 2/2 = 1.
    const Case cases[] = {{2, 1, 2, 2}, {1, 2, 0.25f, 0.5f}, {2, 2, 0.5f, 1}};
    const engine::Vector3 along{0, 0, 1};
    funnel->ForceG = attractor.ForceGN = 1;
    // The baselines are taken at constant 1 and distance 1. They are divisors below, so the fatal
    // checks make sure that neither is 0.
    const float funnelAtOne = funnel->pullOn(2, along).length();
    const float attractorAtOne = attractor.pullOn(2, along).length();
    ASSERT_GT(funnelAtOne, 0);
    ASSERT_GT(attractorAtOne, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "constant x" << c.constant << ", distance " << c.distance);
        funnel->ForceG = attractor.ForceGN = c.constant;
        EXPECT_NEAR(funnel->pullOn(2, along * c.distance).length() / funnelAtOne, c.funnelRatio, 1e-4);
        EXPECT_NEAR(attractor.pullOn(2, along * c.distance).length() / attractorAtOne, c.attractorRatio, 1e-4);
    }
    // Toward the centre; a piece lighter than the attractor's body is pushed away instead.
    EXPECT_GT(funnel->pullOn(2, along).z, 0);
    EXPECT_GT(attractor.pullOn(2, along).z, 0);
    EXPECT_LT(attractor.pullOn(0.25f, along).z, 0);
    // A zero offset has no direction, so the funnel must treat it apart and return no force at
    // all.
    EXPECT_EQ(funnel->pullOn(2, {}).length(), 0) << "no pull at the centre";
}

TEST_F(Tornado, CapturedPieceOrbitsTheAxisAtOrbitSpeedTimesTenDegreesPerSecond) {
    funnel->OrbitSpeed = 9;
    // Without the pull, and with gravity off for the piece, the orbit is the only motion left to
    // measure.
    funnel->ForceG = 0;
    FractureControoler& first = piece();
    FractureControoler& second = piece({4, 0, 0});
    world.runFrame();
    // This piece takes the removing turn, so that the second one is captured.
    funnel->onTriggerEnter(colliderOfPiece(first));
    funnel->onTriggerEnter(colliderOfPiece(second));
    bodyOf(second).setUseGravity(false);
    world.time().setFixedDeltaTime(0.02f);
    // One fixed step is called directly: 9 x 10 = 90 degrees per second over 0.02 s gives 1.8
    // degrees.
    funnel->fixedUpdate();
    const engine::Vector3 at = second.transform().position();
    // About the downward axis: +x turns toward +z.
    EXPECT_NEAR(std::atan2(at.z, at.x) * 180 / 3.14159265f, 1.8f, 1e-3);
    // The distance from the axis must stay 4, so the step is a true rotation and not a push along
    // the tangent.
    EXPECT_NEAR(std::hypot(at.x, at.z), 4, 1e-4);
}

TEST_F(Tornado, SpinnerTurnsAtTwiceItsSpeedAboutItsDownwardAxis) {
    for (bool second : {false, true}) {
        engine::GameObject& part = world.createObject("vortex");
        part.transform().setPosition(spot());
        // Both spinner types are driven through the RotateTor base, so the same expectations apply
        // to each.
        RotateTor& spinner = second ? part.addComponent<RotateTor1>() : part.addComponent<RotateTor>();
        spinner.TorRotationSpeed = 30;
        // Twice 30 is 60 degrees per second, which gives 30 degrees in half a second. The
        // tolerance of 1 degree stands for 1/60 s of turning.
        world.runSeconds(0.5);
        const engine::Vector3 forward = part.transform().forward();
        // 30 degrees in half a second about (0, -1, 0): +z turns toward -x.
        EXPECT_NEAR(std::atan2(-forward.x, forward.z) * 180 / 3.14159265f, 30, 1.0f) << second;
    }
}

TEST_F(Tornado, ControllerShowsItsCameraForSixSecondsAndSnapsBackWhenSwitchedOff) {
    engine::GameObject& root = world.createObject("tornado");
    root.transform().setPosition(spot());
    root.setActive(false);
    engine::GameObject& moving = world.createObject("moving", &root);
    auto& animator = moving.addComponent<engine::Animator>();
    animator.states = {engine::AnimatorState{}, engine::AnimatorState{}};
    animator.states[0].name = "Idle";
    animator.states[1].name = "Sweep";
    // The animator must end up in Sweep, the second state listed, so the check after the first
    // frame shows that the controller set off this transition.
    animator.transitions = {{"Start", "", "Sweep"}};
    engine::GameObject& rest = world.createObject("rest", &root);
    rest.transform().setLocalPosition({0, 0, -5});
    engine::GameObject& cameraObject = world.createObject("camera", &root);
    cameraObject.setActive(false);
    auto& controller = root.addComponent<TornadoController>();
    controller.animator = &animator;
    controller.PosTransform = &rest;
    controller.tornadoCamera = &cameraObject.addComponent<engine::Camera>();
    root.setActive(true);
    world.runFrame();
    EXPECT_TRUE(cameraObject.activeSelf());
    EXPECT_EQ(animator.currentState(), "Sweep");
    world.runSeconds(5.9);
    EXPECT_TRUE(cameraObject.activeSelf());
    // 6.1 s and a frame after switching on, just past the camera's six seconds.
    world.runSeconds(0.2);
    EXPECT_FALSE(cameraObject.activeSelf()) << "six seconds";

    // The camera's reset leaves the root switched on, so it has to go off before it can start a
    // second time.
    root.setActive(false);
    root.setActive(true);  // a second start
    EXPECT_TRUE(controller.isInvoking("ResetCamera"));
    // Moved away from its rest so that the return is visible; both positions are then compared in
    // world space.
    moving.transform().setPosition({3, 3, 3});
    root.setActive(false);
    EXPECT_NEAR(engine::Vector3::distance(moving.transform().position(), rest.transform().position()), 0, 1e-5);
    EXPECT_FALSE(controller.isInvoking("ResetCamera")) << "switching off drops the pending reset";
}

}  // namespace
}  // namespace game::testing
