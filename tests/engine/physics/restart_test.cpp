// PhysicsSystem::restart: a world that has stepped, switched things off and on and thrown other
// bodies about steps its objects, once restarted, exactly as a world just made with them does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose& o) const {  // to the bit
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0;
    }
};

// A ground, a stack of boxes, a box thrown at the stack and some other boxes, all switched off,
// in this order of making in every world. With `history` the world first throws the other boxes
// about, and switches the stack on in reverse order; the stack then stands where a world without
// that history has it. Returns where the stack's boxes are after the throw.
std::vector<Pose> knockTheStack(bool history, bool restart) {
    World world;
    world.setFrameDuration(0.02f);
    PhysicsSystem physics{world};
    auto box = [&](const char* name, Vector3 at, float mass) -> GameObject& {
        GameObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>();
        if (mass > 0) o.addComponent<Rigidbody>().setMass(mass);
        return o;
    };
    GameObject& ground = box("Ground", {0, -0.5f, 0}, 0);
    ground.transform().setLocalScale({40, 1, 40});
    std::vector<GameObject*> stack;
    for (int i = 0; i < 6; ++i) stack.push_back(&box("Stacked", {0.1f * (i % 2), 0.5f + 1.02f * i, 0}, 1));
    GameObject& thrown = box("Thrown", {-6, 2.5f, 0}, 2);
    std::vector<GameObject*> others;
    for (int i = 0; i < 5; ++i) others.push_back(&box("Other", {3.0f + 0.3f * i, 1.0f + 1.5f * i, 0.2f * i}, 1));

    ground.setActive(true);
    if (history) {
        for (GameObject* o : others) o->setActive(true);
        world.runFrames(40);  // the others fall, tumble and settle against each other
        for (GameObject* o : others) o->setActive(false);
        ground.setActive(false);
        ground.setActive(true);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) (*it)->setActive(true);
    } else {
        for (GameObject* o : stack) o->setActive(true);
    }
    thrown.setActive(true);
    if (restart) physics.restart();
    EXPECT_FALSE(physics.hasStepped());
    thrown.getComponent<Rigidbody>()->setVelocity({12, 0, 0});
    world.runFrames(120);
    EXPECT_TRUE(physics.hasStepped());
    std::vector<Pose> poses;
    for (GameObject* o : stack) poses.push_back({o->transform().position(), o->transform().rotation()});
    return poses;
}

TEST(PhysicsRestart, AWorldWithAHistoryStepsAsAFreshOneOnceRestarted) {
    const std::vector<Pose> fresh = knockTheStack(false, true);
    const std::vector<Pose> afterHistory = knockTheStack(true, true);
    ASSERT_EQ(fresh.size(), afterHistory.size());
    // The throw moved the stack: the comparison is of a scene where contacts decide the outcome.
    EXPECT_GT(Vector3::distance(fresh.back().position, {0.1f, 0.5f + 1.02f * 5, 0}), 0.5f);
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_TRUE(fresh[i] == afterHistory[i]) << "box " << i;
}

using RestartedPhysics = PhysicsFixture;

// What a body carries across a restart, and what the pairs under way become.
TEST_F(RestartedPhysics, BodiesKeepTheirMotionAndTouchingPairsEnterAgain) {
    ground();
    GameObject& resting = box("Resting", {0, 0.5f, 0});
    body(resting);
    auto& events = resting.addComponent<EventRecorder>();
    GameObject& sliding = box("Sliding", {5, 5, 0});
    Rigidbody& slider = body(sliding);
    slider.setUseGravity(false);
    GameObject& still = box("Still", {-5, 5, 0});
    body(still).setKinematic(true);
    steps(10);
    slider.setVelocity({0, 0, 3});
    steps(1);
    ASSERT_EQ(events.count("collision enter Ground"), 1u);
    events.events.clear();

    physics.restart();
    EXPECT_EQ(physics.bodyCount(), 3u);
    EXPECT_EQ(physics.colliderCount(), 4u);
    EXPECT_NEAR(slider.velocity().z, 3, 1e-5);
    EXPECT_TRUE(still.getComponent<Rigidbody>()->isKinematic());
    steps(1);
    // No exit for the pair the restart ended; the contact enters again.
    EXPECT_EQ(events.count("collision exit Ground"), 0u);
    EXPECT_EQ(events.count("collision enter Ground"), 1u);
    EXPECT_NEAR(sliding.transform().position().z, 0.12f, 1e-4);
    EXPECT_NEAR(still.transform().position().y, 5, 1e-6);
}

}  // namespace
}  // namespace engine::testing
