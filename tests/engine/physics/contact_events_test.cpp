/*
 * Checks which collision and trigger events reach components, in what order and how often, as
 * bodies touch, part, sleep, change layer or leave the physics world. Tests place boxes through
 * the fixture, attach recorders that log lines such as "collision enter Ground", advance by fixed
 * steps of 0.02 s and compare the logs. A pair gives an enter in its first touching step, a stay
 * in later ones and an exit in the step that finds it apart, so N steps of contact read as one
 * enter and N - 1 stays. Changes made between steps show up in the log only after the next step,
 * which is why logs are often cleared just before one.
 */
#include <gtest/gtest.h>

#include "engine/physics/collision_matrix.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

using ContactEvents = PhysicsFixture;

TEST_F(ContactEvents, RestingBoxEntersOnceStaysEachStepAndExitsWhenLifted) {
    GameObject& floor = ground();
    // A unit box centred at 0.5 has its underside at y 0, level with the ground's top, so the
    // contact exists from the first step.
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    body(crate);
    auto& onCrate = crate.addComponent<EventRecorder>();
    auto& onFloor = floor.addComponent<EventRecorder>();

    steps(10);
    std::vector<std::string> expected{"collision enter Ground"};
    expected.insert(expected.end(), 9, "collision stay Ground");
    EXPECT_EQ(onCrate.events, expected);
    EXPECT_EQ(onFloor.count("collision enter Crate"), 1u);
    EXPECT_EQ(onFloor.count("collision stay Crate"), 9u);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);

    onCrate.events.clear();
    crate.transform().setPosition({0, 5, 0});
    // From a height of 5 the crate falls only a few hundredths in 3 steps, so it cannot land again
    // and add an enter after the exit.
    steps(3);
    EXPECT_EQ(onCrate.events, std::vector<std::string>{"collision exit Ground"});
    EXPECT_EQ(onFloor.count("collision exit Crate"), 1u);
}

TEST_F(ContactEvents, CollisionCarriesTheOtherSideAndContactPoints) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    Rigidbody& rb = body(crate);
    struct Probe : Component {
        Collision last;
        size_t contactCount = 0;
        Vector3 normal;
        void onCollisionStay(const Collision& c) override {
            last = c;
            // Count and normal are taken inside the callback, so the checks below do not depend on
            // the contact list after it has returned.
            contactCount = c.contacts.size();
            if (!c.contacts.empty()) normal = c.contacts[0].normal;
        }
    };
    auto& probe = crate.addComponent<Probe>();
    steps(5);
    ASSERT_NE(probe.last.gameObject, nullptr);
    EXPECT_EQ(probe.last.gameObject->name(), "Ground");
    // This is the other side's body, and the ground has none; the crate's own body is reached
    // through its collider further down.
    EXPECT_EQ(probe.last.rigidbody, nullptr);
    EXPECT_GT(probe.contactCount, 0u);
    EXPECT_GT(probe.normal.y, 0.9f) << "normal points from the ground towards the crate";
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), &rb);

    // Dropped, it lands; asleep, it touches with no speed left.
    crate.transform().setPosition({0, 1.5f, 0});
    // 4.4 s, enough for a drop of one unit and for the body to settle into sleep. Stays keep
    // coming while it sleeps, so the last one recorded describes the resting state.
    steps(220);
    ASSERT_TRUE(rb.isSleeping());
    EXPECT_EQ(probe.last.relativeVelocity, Vector3{});
}

struct TriggerCase {
    const char* name;
    bool hasBody;
    // Has no effect when hasBody is false, as there is then no body to set it on.
    bool kinematic;
    bool expectEvents;
};

// The fixture already is a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TriggerPassage : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerPassage, RaisesOneEnterStaysAndOneExitOnlyWithABody) {
    const TriggerCase& param = GetParam();
    GameObject& gate = box("Gate", {0, 0, 5}, {4, 4, 1});
    gate.getComponent<BoxCollider>()->setTrigger(true);
    auto& onGate = gate.addComponent<EventRecorder>();

    GameObject& racer = box("Racer", {0, 0, 0});
    auto& onRacer = racer.addComponent<EventRecorder>();
    Rigidbody* rb = nullptr;
    if (param.hasBody) {
        rb = &body(racer);
        // The run lasts 2 s, and falling that long would take the racer below the gate, which
        // reaches only 2 units down.
        rb->setUseGravity(false);
        rb->setKinematic(param.kinematic);
    }
    // 10 units at 0.1 a step: through the 1-unit gate and out the far side.
    for (int i = 0; i < 100; ++i) {
        // Three ways to cover the same 0.1 a step: a speed of 5 over 0.02 s, set again each time
        // so that it holds, a kinematic move, or a plain transform change when there is no body.
        if (rb && !param.kinematic)
            rb->setVelocity({0, 0, 5});
        else if (rb)
            rb->movePosition(racer.transform().position() + Vector3{0, 0, 0.1f});
        else
            racer.transform().translate({0, 0, 0.1f});
        steps(1);
    }
    EXPECT_GT(racer.transform().position().z, 9.0f);
    // The racer went through the gate in this case too, but neither side has a body, so no events
    // are due.
    if (!param.expectEvents) {
        EXPECT_TRUE(onGate.events.empty());
        EXPECT_TRUE(onRacer.events.empty());
        return;
    }
    EXPECT_EQ(onGate.count("trigger enter Racer"), 1u);
    EXPECT_EQ(onGate.count("trigger exit Racer"), 1u);
    // The two overlap while the racer's centre is between z 4 and z 6, about 20 steps at 0.1 each;
    // 10 leaves room for the differences between the ways of moving.
    EXPECT_GE(onGate.count("trigger stay Racer"), 10u);
    EXPECT_EQ(onGate.events.front(), "trigger enter Racer");
    EXPECT_EQ(onGate.events.back(), "trigger exit Racer");
    EXPECT_EQ(onRacer.count("trigger enter Gate"), 1u);
    EXPECT_EQ(onRacer.count("trigger exit Gate"), 1u);
    EXPECT_EQ(onRacer.count("collision enter Gate"), 0u);
}

// Values follow the field order of TriggerCase: name, hasBody, kinematic, expectEvents. The name
// also becomes the test's suffix, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, TriggerPassage,
                         ::testing::Values(TriggerCase{"Dynamic", true, false, true},
                                           TriggerCase{"Kinematic", true, true, true},
                                           TriggerCase{"StaticOnly", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactEvents, TurningSolidIntoTriggerWhileTouchingEndsTheContactAndEntersTheTrigger) {
    GameObject& floor = ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    body(crate);  // once a trigger it sinks, but only a little in the few steps here
    auto& onCrate = crate.addComponent<EventRecorder>();
    auto& onFloor = floor.addComponent<EventRecorder>();
    steps(10);
    ASSERT_EQ(onCrate.count("collision enter Ground"), 1u);

    onCrate.events.clear();
    onFloor.events.clear();
    crate.getComponent<BoxCollider>()->setTrigger(true);
    // The first step closes the old contact and opens the trigger pair, in that order; the second
    // gives the stay.
    steps(2);
    EXPECT_EQ(onCrate.events,
              (std::vector<std::string>{"collision exit Ground", "trigger enter Ground", "trigger stay Ground"}));
    EXPECT_EQ(onFloor.count("collision exit Crate"), 1u);
    EXPECT_EQ(onFloor.count("trigger enter Crate"), 1u);

    // And back: the trigger ends and the contact starts again.
    onCrate.events.clear();
    crate.getComponent<BoxCollider>()->setTrigger(false);
    // One step has to deliver both events, the end of the old pair before the start of the new
    // one.
    steps(1);
    EXPECT_EQ(onCrate.events, (std::vector<std::string>{"trigger exit Ground", "collision enter Ground"}));
}

TEST_F(ContactEvents, DisablingTriggerMidOverlapStopsEventsAndReenablingEntersAgain) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
    auto* trigger = zone.getComponent<BoxCollider>();
    trigger->setTrigger(true);
    auto& onZone = zone.addComponent<EventRecorder>();
    GameObject& crate = box("Crate", {0, 0, 0});
    // Without gravity the crate stays at the zone's centre, so only the trigger's enabled state
    // can change the overlap.
    body(crate).setUseGravity(false);
    auto& onCrate = crate.addComponent<EventRecorder>();

    steps(3);
    EXPECT_EQ(onZone.count("trigger enter Crate"), 1u);
    trigger->setEnabled(false);
    onZone.events.clear();
    onCrate.events.clear();
    steps(5);
    EXPECT_TRUE(onZone.events.empty());
    EXPECT_TRUE(onCrate.events.empty()) << "no exit for a collider that left the world";

    trigger->setEnabled(true);
    // The pair starts afresh: an enter in the first step and a stay in the second, although the
    // crate never moved.
    steps(2);
    EXPECT_EQ(onCrate.events, (std::vector<std::string>{"trigger enter Zone", "trigger stay Zone"}));
}

TEST_F(ContactEvents, SwitchingTheObjectOffTakesItsColliderAndBodyOut) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    body(crate);
    steps(2);
    EXPECT_EQ(physics.bodyCount(), 1u);
    crate.setActive(false);
    // The counts change inside setActive, with no step in between. The one collider left is the
    // ground's.
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.colliderCount(), 1u);
    crate.transform().setPosition({0, 3, 0});
    crate.setActive(true);
    steps(1);
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_LT(crate.transform().position().y, 3.0f) << "falling again once back on";
}

TEST_F(ContactEvents, ThingsAtRestKeepTheirTouchesEveryStepUntilOneMoves) {
    // A standing kinematic post inside a static zone, a crate asleep on the ground beside a
    // kinematic pusher: nothing moves for 4 s, then the post leaves and comes back and the pusher
    // starts to move.
    ground();
    // Covers x and z from -2 to 2, which leaves the crate at x 6 and the pusher at x 4.4 outside.
    GameObject& zone = box("Zone", {0, 2, 0}, {4, 4, 4});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& onZone = zone.addComponent<EventRecorder>();
    GameObject& post = box("Post", {0, 2, 0});
    post.getComponent<BoxCollider>()->setTrigger(true);
    body(post).setKinematic(true);
    GameObject& crate = box("Crate", {6, 0.5f, 0});
    Rigidbody& crateBody = body(crate);
    auto& onCrate = crate.addComponent<EventRecorder>();
    GameObject& pusher = box("Pusher", {4.4f, 0.5f, 0});
    Rigidbody& pusherBody = body(pusher);
    pusherBody.setKinematic(true);

    // 200 steps make one enter and 199 stays for a pair that touches from the start.
    steps(200);
    ASSERT_TRUE(crateBody.isSleeping());
    EXPECT_EQ(onZone.count("trigger enter Post"), 1u);
    EXPECT_EQ(onZone.count("trigger stay Post"), 199u) << "a stay every step, asleep or not";
    EXPECT_EQ(onCrate.count("collision enter Ground"), 1u);
    EXPECT_EQ(onCrate.count("collision stay Ground"), 199u);
    EXPECT_EQ(onCrate.count("collision exit Ground"), 0u);

    onZone.events.clear();
    // z 10 is well outside the zone. Each move gets a step of its own, as leaving and returning
    // within one step would show no change.
    post.transform().setPosition({0, 2, 10});
    steps(1);
    post.transform().setPosition({0, 2, 0});
    steps(1);
    EXPECT_EQ(onZone.events, (std::vector<std::string>{"trigger exit Post", "trigger enter Post"}));

    for (int i = 0; i < 30; ++i) {
        // The gap between the boxes is 0.6, closed after 12 steps of 0.05; the other 18 push the
        // crate about 0.9, from x 6 to about 6.9.
        pusherBody.movePosition(pusher.transform().position() + Vector3{0.05f, 0, 0});
        steps(1);
    }
    EXPECT_GT(crate.transform().position().x, 6.5f) << "the pusher woke the crate and shoved it";
}

// After 3 s of nothing moving, changes made by game code between steps still reach the physics:
// a static wall moved with its grandparent, a layer changed on a sleeping body and on a static
// collider, a static plank put under a moving cart.
TEST_F(ContactEvents, ChangesBetweenStepsAreSeenAfterEverythingHasSettled) {
    constexpr int kIgnored = 9;
    CollisionMatrix matrix;
    // Layer 0 is what the objects here have until setLayer is called, so moving one of them to
    // kIgnored turns off its pairs with the rest.
    matrix.setCollides(kIgnored, 0, false);
    physics.setCollisionMatrix(matrix);
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0});
    Rigidbody& crateBody = body(crate);
    auto& onCrate = crate.addComponent<EventRecorder>();
    GameObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 3, 8});
    ball.addComponent<SphereCollider>();
    Rigidbody& ballBody = body(ball);
    ballBody.setUseGravity(false);
    auto& onBall = ball.addComponent<EventRecorder>();
    GameObject& rig = world.createObject("Rig");
    GameObject& arm = world.createObject("Arm", &rig);
    // Hangs two levels below the rig, so moving the rig changes the wall's world position without
    // a call on the wall or its collider.
    GameObject& wall = box("Wall", {20, 3, 8}, {1, 1, 1}, &arm);
    GameObject& cart = box("Cart", {-10, 3, 0});
    Rigidbody& cartBody = body(cart);
    cartBody.setUseGravity(false);
    GameObject& plank = box("Plank", {-10, 5, 0});

    // 3 s, long enough for the bodies to fall asleep; the asserts make sure that the changes below
    // meet a settled world.
    steps(150);
    ASSERT_TRUE(crateBody.isSleeping());
    ASSERT_TRUE(ballBody.isSleeping());
    ASSERT_TRUE(onBall.events.empty());

    // Puts the wall at x 20 - 19.2 = 0.8, its near face 0.3 from the ball's centre.
    rig.transform().setPosition({-19.2f, 0, 0});  // the wall now touches the ball
    steps(1);
    EXPECT_EQ(onBall.count("collision enter Wall"), 1u);
    wall.setLayer(kIgnored);
    steps(1);
    EXPECT_EQ(onBall.count("collision exit Wall"), 1u);

    // The crate is asleep and does not move, yet the exit has to come in the very next step.
    crate.setLayer(kIgnored);
    steps(1);
    EXPECT_EQ(onCrate.count("collision exit Ground"), 1u);

    // The plank has no body of its own, so under the cart its collider joins the cart's body. It
    // keeps its world position, 2 units above the cart.
    plank.transform().setParent(&cart.transform());
    cartBody.setVelocity({0, 0, 2});
    // 25 steps at speed 2 carry the cart 2 * 0.5 = 1 unit along z, and the plank must follow by
    // the same amount.
    steps(25);  // 0.5 s
    EXPECT_EQ(plank.getComponent<BoxCollider>()->attachedRigidbody(), &cartBody);
    EXPECT_NEAR(plank.transform().position().z, 1.0f, 1e-3f) << "rides on the cart";
    EXPECT_NEAR(plank.transform().position().y, 5.0f, 1e-3f);
}

TEST_F(ContactEvents, LayerMatrixSuppressesAPair) {
    GameObject& floor = ground();
    floor.setLayer(12);
    GameObject& debris = box("Debris", {0, 0.5f, 0});
    debris.setLayer(9);
    body(debris);
    auto& onDebris = debris.addComponent<EventRecorder>();
    CollisionMatrix matrix;
    matrix.setCollides(9, 12, false);
    physics.setCollisionMatrix(matrix);

    // Half a second of free fall covers more than the one unit from 0.5 to -0.5.
    steps(25);
    EXPECT_TRUE(onDebris.events.empty());
    EXPECT_LT(debris.transform().position().y, -0.5f) << "falls through the road";

    // A default matrix lets the two layers collide again. Height and speed are both reset, so the
    // debris starts at rest on the surface instead of still falling.
    physics.setCollisionMatrix(CollisionMatrix{});
    debris.transform().setPosition({0, 0.5f, 0});
    debris.getComponent<Rigidbody>()->setVelocity({});
    steps(3);
    EXPECT_EQ(onDebris.count("collision enter Ground"), 1u);
}

// A callback that switches off, destroys or re-bodies things mid-dispatch must not upset the rest.
TEST_F(ContactEvents, CallbacksMayDestroyOrSwitchOffTheOtherSide) {
    struct Crusher : Component {
        int hits = 0;
        void onCollisionEnter(const Collision& c) override {
            ++hits;
            // The ground matches neither name and is only counted. A goes inactive at once, in the
            // middle of the dispatch, while B lives on to the end of the frame.
            if (c.gameObject->name() == "A")
                c.gameObject->setActive(false);
            else if (c.gameObject->name() == "B")
                world().destroy(*c.gameObject);
        }
    };
    ground();
    // Spans x -3 to 3 with its top at y 1, so A and B both rest on it while it touches the ground,
    // giving three pairs in the same step.
    GameObject& slab = box("Slab", {0, 0.5f, 0}, {6, 1, 1});
    body(slab, 5).setUseGravity(false);
    auto& crusher = slab.addComponent<Crusher>();
    GameObject& a = box("A", {-2, 1.5f, 0});
    body(a);
    auto& onA = a.addComponent<EventRecorder>();
    GameObject& b = box("B", {2, 1.5f, 0});
    body(b);
    steps(10);
    EXPECT_EQ(crusher.hits, 3) << "ground, A and B each entered once";
    EXPECT_FALSE(a.activeSelf());
    // A was switched off while touching, so its pair is dropped without an exit, as for a disabled
    // collider.
    EXPECT_EQ(onA.count("collision exit Slab"), 0u);
    EXPECT_EQ(world.find("B"), nullptr);
}

}  // namespace
}  // namespace engine::testing
