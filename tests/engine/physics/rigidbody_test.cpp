/*
 * Runs small scenes through the physics engine and checks how bodies move, stop, sleep and react
 * to forces. The tests build a scene with the fixture's helpers, change it through Rigidbody
 * calls, advance it with steps() and read the result from the body or its transform. A frame lasts
 * 0.02 s and holds one physics step, so expected values follow from step counts: 50 steps are 1 s.
 * The last test builds worlds of its own to compare two runs.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using RigidbodyMotion = PhysicsFixture;

// Sets its body's velocity every physics step, the way a racer drives.
struct Driver : Component {
    Vector3 velocity;
    // Set again for each step because friction with the ground slows the box in between.
    void fixedUpdate() override { getBody()->setVelocity(velocity); }
    Rigidbody* getBody() { return gameObject().getComponent<Rigidbody>(); }
};

TEST_F(RigidbodyMotion, SetVelocityGivesTheSameDistanceWhateverTheMass) {
    ground();
    std::vector<float> distances;
    for (float mass : {1.0f, 10000.0f}) {
        // The racers are 20 units apart in x, so they cannot touch. Travelling 12 units from z =
        // -15 ends at -3, still on the slab.
        GameObject& racer = box("Racer", {mass > 1 ? 10.0f : -10.0f, 0.5f, -15}, {1, 1, 2});
        body(racer, mass);
        racer.addComponent<Driver>().velocity = racer.transform().forward() * 6.0f;
        distances.push_back(0);
    }
    // Both racers share this name and the starting z of -15, so one start value serves both,
    // whichever find() returns.
    const float startA = world.find("Racer")->transform().position().z;
    steps(100);  // 2 s
    auto racers = world.findObjectsOfType<Driver>();
    ASSERT_EQ(racers.size(), 2u);
    const float a = racers[0]->transform().position().z - startA, b = racers[1]->transform().position().z - startA;
    EXPECT_NEAR(a, b, 1e-3f);
    EXPECT_NEAR(a, 12.0f, 0.3f);
}

TEST_F(RigidbodyMotion, DragSlowsAndNothingElseDamps) {
    GameObject& free = box("Free", {0, 10, 0});
    Rigidbody& loose = body(free);
    loose.setUseGravity(false);
    loose.setVelocity({3, 0, 0});
    GameObject& draggy = box("Draggy", {0, 10, 5});
    Rigidbody& dragged = body(draggy);
    dragged.setUseGravity(false);
    dragged.setDrag(1);
    dragged.setVelocity({3, 0, 0});
    steps(50);
    EXPECT_FLOAT_EQ(loose.velocity().x, 3.0f);
    // Drag takes 1 * 0.02 of the speed in each step, so 3 * 0.98^50 is about 1.093. The continuous
    // formula 3 * exp(-1) gives about 1.104 and would miss the tolerance.
    EXPECT_NEAR(dragged.velocity().x, 3.0f * std::pow(1 - 0.02f, 50), 1e-3f);
}

// One explosion and its expected effect on bodies of mass 1 and 4; name becomes the suffix of the
// test's name.
struct ExplosionCase {
    const char* name;
    float radius;
    float upwards;
    ForceMode mode;
    bool lightFliesFurther;  // the light body ends faster than the heavy one
    bool lifts;              // an explosion level with the bodies still throws them up
};

// PhysicsFixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class Explosion : public PhysicsFixture, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, PushesAwayByModeRadiusAndUpwardModifier) {
    const ExplosionCase& param = GetParam();
    GameObject& lightObject = box("Light", {3, 0, 0});
    Rigidbody& light = body(lightObject, 1);
    GameObject& heavyObject = box("Heavy", {-3, 0, 0});
    Rigidbody& heavy = body(heavyObject, 4);
    GameObject& farObject = box("Far", {0, 0, 20});
    Rigidbody& far = body(farObject, 1);
    for (Rigidbody* rb : {&light, &heavy, &far}) rb->setUseGravity(false);

    for (Rigidbody* rb : {&light, &heavy, &far})
        rb->addExplosionForce(12, {0, 0, 0}, param.radius, param.upwards, param.mode);
    steps(1);

    const Vector3 vl = light.velocity(), vh = heavy.velocity();
    EXPECT_GT(vl.x, 0) << "pushed away from the centre";
    EXPECT_LT(vh.x, 0);
    // An impulse is divided by the mass: 12 / 1 against 12 / 4 is a ratio of 4, just above the 3.9
    // required. VelocityChange ignores mass, so both speeds must match.
    if (param.lightFliesFurther)
        EXPECT_GT(vl.length(), vh.length() * 3.9f);
    else
        EXPECT_NEAR(vl.length(), vh.length(), 1e-4f);
    if (param.lifts)
        EXPECT_GT(vl.y, 0.1f);
    else
        EXPECT_NEAR(vl.y, 0, 1e-5f);
    // Far is 20 units out, past the radius of 10. The length check also covers the case with an
    // upward modifier, so the modifier may turn the push but not strengthen it: the speed is 8.4
    // either way.
    if (param.radius > 0) {
        EXPECT_EQ(far.velocity(), Vector3{}) << "beyond the radius";
        // 3 of 10 units out: 70% of the push.
        EXPECT_NEAR(vl.length(), 12.0f * 0.7f, 1e-3f);
    } else {
        EXPECT_NEAR(far.velocity().length(), 12.0f, 1e-3f) << "radius 0: full force at any distance";
        EXPECT_NEAR(vl.length(), 12.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Explosion,
    ::testing::Values(ExplosionCase{"ImpulseNoRadius", 0, 0, ForceMode::Impulse, true, false},
                      ExplosionCase{"ImpulseRadius", 10, 0, ForceMode::Impulse, true, false},
                      ExplosionCase{"VelocityChangeRadius", 10, 0, ForceMode::VelocityChange, false, false},
                      ExplosionCase{"VelocityChangeUpwards", 10, 2, ForceMode::VelocityChange, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyMotion, RotationLocksKeepABodyUprightUnderAnOffCentreHit) {
    for (bool locked : {false, true}) {
        GameObject& post = box(locked ? "Locked" : "Free", {locked ? 5.0f : -5.0f, 0, 0}, {1, 2, 1});
        Rigidbody& rb = body(post);
        rb.setUseGravity(false);
        if (locked) rb.setConstraints(RigidbodyConstraints::FreezeRotation);
        // The post's top face is at y = 1, so a push along z there also turns it about x. Mass 1
        // gains 5 units/s, which is 2 units over the 20 steps.
        rb.addForceAtPosition({0, 0, 5}, post.transform().position() + Vector3{0, 1, 0}, ForceMode::Impulse);
    }
    steps(20);
    const float freeTilt = Quaternion::angle(world.find("Free")->transform().rotation(), Quaternion{});
    const float lockedTilt = Quaternion::angle(world.find("Locked")->transform().rotation(), Quaternion{});
    EXPECT_GT(freeTilt, 10.0f) << "the hit is off centre";
    EXPECT_LT(lockedTilt, 1e-3f);
    EXPECT_GT(world.find("Locked")->transform().position().z, 1.0f) << "still pushed along";
}

TEST_F(RigidbodyMotion, PositionLocksHoldAnAxis) {
    GameObject& puck = box("Puck", {0, 3, 0});
    // Gravity stays on and the velocity below has a y part of 4; the lock must hold against both.
    // The free x axis covers 1 unit/s * 0.2 s.
    body(puck).setConstraints(RigidbodyConstraints::FreezePositionY);
    puck.getComponent<Rigidbody>()->setVelocity({1, 4, 0});
    steps(10);
    EXPECT_FLOAT_EQ(puck.transform().position().y, 3.0f);
    EXPECT_NEAR(puck.transform().position().x, 0.2f, 1e-3f);
}

TEST_F(RigidbodyMotion, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    ground();
    GameObject& pusher = box("Pusher", {0, 0.5f, 0}, {1, 1, 4});
    body(pusher).setKinematic(true);
    // The pusher's face starts at x = 0.5 and the crate's at 0.7, so they meet after four moves of
    // 0.05. After 30 moves the pusher's face is at 2.0, which puts the crate's centre near 2.5.
    GameObject& crate = box("Crate", {1.2f, 0.5f, 0});
    body(crate);
    for (int i = 0; i < 30; ++i) {
        pusher.getComponent<Rigidbody>()->movePosition(pusher.transform().position() + Vector3{0.05f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.5f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 2.0f);
    // A position set on the transform must reach the body too, without movePosition.
    pusher.transform().setPosition({-10, 0.5f, 0});
    steps(1);
    EXPECT_NEAR(pusher.getComponent<Rigidbody>()->position().x, -10.0f, 1e-5f);
}

TEST_F(RigidbodyMotion, AKinematicBodyThatStopsLeavesNoVelocityBehind) {
    // A platform carries a crate for 0.4 s, then stands: once the crate has slid to a stop on it,
    // nothing moves.
    GameObject& platform = box("Platform", {0, 0, 0}, {6, 1, 6});
    Rigidbody& platformBody = body(platform);
    platformBody.setKinematic(true);
    GameObject& crate = box("Crate", {0, 1, 0});
    body(crate);
    steps(20);
    for (int i = 0; i < 20; ++i) {
        platformBody.movePosition(platform.transform().position() + Vector3{0.02f, 0, 0});
        steps(1);
    }
    // A kinematic body's velocity comes from its move: 0.02 units in a step of 0.02 s.
    EXPECT_NEAR(platformBody.velocity().x, 1.0f, 1e-3f);
    steps(2);
    EXPECT_EQ(platformBody.velocity(), Vector3{}) << "standing still since the step before";
    steps(60);  // the crate slides to a stop on it
    // A leftover velocity would keep dragging the crate through friction while the platform's
    // transform stood still, so the crate is watched for another full second.
    const float crateX = crate.transform().position().x;
    steps(50);
    EXPECT_NEAR(crate.transform().position().x, crateX, 1e-3f) << "no drag from a platform that stands";
    EXPECT_NEAR(platform.transform().position().x, 0.4f, 1e-4f);
}

TEST_F(RigidbodyMotion, AKinematicBodyWithOnlyATriggerMovesReportsItsVelocityAndMeetsWhatItReaches) {
    // Such a body makes no contacts of its own: the world may keep it out of the simulation's
    // body lists, but it must behave the same.
    GameObject& post = box("Post", {1.5f, 0, 0});
    GameObject& sensor = box("Sensor", {0, 0, 0});
    sensor.getComponent<BoxCollider>()->setTrigger(true);
    auto& heard = sensor.addComponent<EventRecorder>();
    Rigidbody& sensorBody = body(sensor);
    sensorBody.setKinematic(true);
    steps(2);
    EXPECT_TRUE(heard.events.empty());
    // The body still counts, even if it is kept out of the simulation's lists.
    EXPECT_EQ(physics.bodyCount(), 1u);
    // The sensor's face starts at 0.5 and the post's is at 1.0, so they touch after 25 of the 30
    // moves. The remaining moves must not raise a second enter.
    for (int i = 0; i < 30; ++i) {
        sensorBody.movePosition(sensor.transform().position() + Vector3{0.02f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(sensorBody.velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(sensor.transform().position().x, 0.6f, 1e-4f);
    EXPECT_EQ(heard.count("trigger enter Post"), 1u) << "its trigger reached the post (from x = 0.5 on)";
    steps(2);
    EXPECT_EQ(sensorBody.velocity(), Vector3{}) << "standing still since the step before";
    // Turning dynamic must hand the body back to the simulation; 2 units/s for 0.2 s then gives
    // the 0.4 checked below.
    sensorBody.setKinematic(false);
    sensorBody.setUseGravity(false);
    sensorBody.setVelocity({0, 2, 0});
    steps(10);
    EXPECT_NEAR(sensor.transform().position().y, 0.4f, 1e-3f) << "a dynamic body again, the simulation moves it";
}

TEST_F(RigidbodyMotion, RestingBodyFallsAsleepAndAForceWakesIt) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    Rigidbody& rb = body(crate);
    // The crate starts exactly on the ground with nothing to fall, so its time at rest counts from
    // the first step.
    steps(15);
    EXPECT_FALSE(rb.isSleeping()) << "still for 0.3 s";
    steps(10);
    EXPECT_TRUE(rb.isSleeping()) << "still for 0.5 s";
    // The body must be awake as soon as the call returns, before any step. For mass 1, a force of
    // 300 over one step adds 6 units/s.
    rb.addForce({0, 0, 300});
    EXPECT_FALSE(rb.isSleeping());
    steps(5);
    EXPECT_GT(crate.transform().position().z, 0.01f);
}

// The left and right piles join interleaved, with a static post among them, so a body's place in
// the list says nothing about its pile. Sleep must follow contact instead.
TEST_F(RigidbodyMotion, PilesSleepAndWakeEachAsOneWhateverOrderTheirPartsJoined) {
    ground();
    GameObject& marker = box("Marker", {0, 0.5f, 10});
    Rigidbody& lowerLeft = body(box("LowerLeft", {-5, 0.5f, 0}));
    box("Post", {0, 0.5f, -10});
    Rigidbody& lowerRight = body(box("LowerRight", {5, 0.5f, 0}));
    Rigidbody& upperLeft = body(box("UpperLeft", {-5, 1.5f, 0}));
    steps(1);
    world.destroy(marker);  // the last one joined takes its place in Bullet's list
    Rigidbody& upperRight = body(box("UpperRight", {5, 1.5f, 0}));
    steps(250);
    for (Rigidbody* rb : {&lowerLeft, &upperLeft, &lowerRight, &upperRight}) EXPECT_TRUE(rb->isSleeping());
    // Compared exactly at the end: a pile that stays asleep must not move at all.
    const Vector3 right = upperRight.position();

    lowerLeft.addForce({0, 0, 300});
    steps(1);
    EXPECT_FALSE(upperLeft.isSleeping()) << "woken by the box it stands on";
    EXPECT_TRUE(lowerRight.isSleeping());
    EXPECT_TRUE(upperRight.isSleeping());
    steps(10);
    EXPECT_GT(upperLeft.position().z, 0.01f) << "carried along";
    EXPECT_EQ(upperRight.position(), right);
}

TEST_F(RigidbodyMotion, AddedAndRemovedAtRunTime) {
    ground();
    GameObject& crate = box("Crate", {0, 3, 0});
    steps(5);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 3.0f) << "static without a body";
    body(crate);
    steps(30);  // 0.6 s: about 1.8 units down
    EXPECT_LT(crate.transform().position().y, 1.5f);
    // The crate's centre is still near 1.2, above its resting height of 0.5, so it is the removal
    // that must stop the fall, not the ground.
    world.destroy(*crate.getComponent<Rigidbody>());
    // A destroyed component lives to the end of the frame, so one step passes before the height is
    // read.
    steps(1);
    const float y = crate.transform().position().y;
    steps(10);
    EXPECT_FLOAT_EQ(crate.transform().position().y, y);
    EXPECT_EQ(physics.bodyCount(), 0u);
}

// Each run has its own World and copies the positions out before that world and its bodies are
// destroyed. The results are compared exactly, so any dependence on state outside the run can fail
// the test.
TEST_F(RigidbodyMotion, SameSceneGivesTheSameTrajectory) {
    auto run = [] {
        World w;
        w.setFrameDuration(0.02f);
        PhysicsSystem p(w);
        GameObject& floor = w.createObject("Ground");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 12; ++i) {
            GameObject& o = w.createObject("Crate");
            // Small offsets and growing tilts make the crates collide unevenly, so the final
            // positions depend on many contacts.
            o.transform().setPosition({0.3f * (i % 3), 1.0f + i * 1.1f, 0.2f * (i % 2)});
            o.transform().setEulerAngles({10.0f * i, 5.0f * i, 0});
            o.addComponent<BoxCollider>();
            bodies.push_back(&o.addComponent<Rigidbody>());
        }
        w.runFrames(150);
        std::vector<float> out;
        for (Rigidbody* b : bodies) {
            Vector3 pos = b->position();
            out.insert(out.end(), {pos.x, pos.y, pos.z});
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // The list holds x, y, z per body, so index 1 is the height of the lowest crate, which started
    // at 1.0.
    EXPECT_LT(first[1], 1.0f) << "the pile has fallen";
}

}  // namespace
}  // namespace engine::testing
