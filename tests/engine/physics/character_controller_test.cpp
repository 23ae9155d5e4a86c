/*
 * Moves a character by calls to move and checks where it stops, what it reports touching and which
 * trigger events follow. move changes the position at once and returns the sides that were hit,
 * while trigger events are raised when steps runs the physics. The order of the two therefore
 * decides what a zone gets to see.
 */
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

using Controller = PhysicsFixture;

TEST_F(Controller, IsGroundedOnAFloorAndSlidesAlongAWall) {
    ground();
    box("Wall", {0, 2, 5}, {20, 4, 1});  // its near face at z = 4.5
    GameObject& player = world.createObject("Player");
    player.transform().setPosition({0, 3, 0});
    auto& controller = player.addComponent<CharacterController>();  // radius 0.5, height 2
    steps(1);

    // The character's lower end starts at 3 - 1 = 2, so one move of 0.5 cannot reach the floor at
    // 0; the 20 that follow could go 10 down and are cut short.
    EXPECT_FALSE(controller.move({0, -0.5f, 0}).below) << "still in the air";
    for (int i = 0; i < 20; ++i) controller.move({0, -0.5f, 0});
    EXPECT_TRUE(controller.isGrounded());
    EXPECT_NEAR(player.transform().position().y, 1.0f + controller.skinWidth(), 0.02f);

    // Diagonally into the wall: stopped short of it, still moving along it.
    for (int i = 0; i < 40; ++i) controller.move({0.25f, -0.1f, 0.25f});
    // 40 moves of 0.25 would cover 10 on both axes: x gets its full 10, while z ends at the wall's
    // face less radius and skin.
    const Vector3 p = player.transform().position();
    EXPECT_TRUE(controller.lastHits().sides);
    EXPECT_NEAR(p.z, 4.5f - 0.5f - controller.skinWidth(), 0.03f);
    EXPECT_NEAR(p.x, 10.0f, 0.05f);
    EXPECT_TRUE(controller.isGrounded());
}

TEST_F(Controller, RaisesTriggerEventsAsAKinematicBody) {
    GameObject& zone = box("Zone", {0, 0, 3}, {2, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& onZone = zone.addComponent<EventRecorder>();
    GameObject& player = world.createObject("Player");
    auto& controller = player.addComponent<CharacterController>();
    // 30 moves of 0.2 end at z = 6. The zone spans 2 to 4, so a radius of 0.5 is clear of it from
    // 4.5 on.
    for (int i = 0; i < 30; ++i) {
        controller.move({0, 0, 0.2f});
        steps(1);
    }
    EXPECT_GT(player.transform().position().z, 5.5f) << "passes through triggers";
    EXPECT_EQ(onZone.count("trigger enter Player"), 1u);
    EXPECT_EQ(onZone.count("trigger exit Player"), 1u);
}

TEST_F(Controller, OnlyThoseStillOnAtTheStepMeetWhatTheyMovedInto) {
    GameObject& zone = box("Zone", {0, 0, 3}, {12, 2, 2});
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& onZone = zone.addComponent<EventRecorder>();
    float x = -4;
    for (const char* name : {"First", "Second", "Third"}) {
        GameObject& player = world.createObject(name);
        player.transform().setPosition({x += 2, 0, 0});
        player.addComponent<CharacterController>().move({0, 0, 3});
    }
    for (const char* name : {"First", "Third"}) {
        GameObject* player = world.find(name);
        player->setActive(false);
        world.destroy(*player);
    }
    // First and Third moved into the zone but are gone before this first step, so just Second is
    // met: enter in one step, stay in the next.
    steps(2);
    EXPECT_EQ(onZone.events, (std::vector<std::string>{"trigger enter Second", "trigger stay Second"}));
    EXPECT_EQ(physics.colliderCount(), 2u);
}

}  // namespace
}  // namespace engine::testing
