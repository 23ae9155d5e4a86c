/*
 * Checks which body a collider belongs to and that its shape follows its object. A collider with
 * no Rigidbody of its own joins the one on a parent and moves as part of it; with none above it,
 * it is static. Hierarchy, scale and position are changed between steps, and the tests then run
 * physics and read the poses, events and counts that result. The expected heights follow from box
 * sizes, since a box at rest has its centre at half its height.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using CompoundBody = PhysicsFixture;

TEST_F(CompoundBody, ChildColliderJoinsItsParentsBodyAndMovesWithIt) {
    ground();
    GameObject& truck = box("Truck", {0, 3, 0}, {2, 1, 4});
    Rigidbody& rb = body(truck, 10);
    GameObject& cabin = box("Cabin", {0, 4, 1.5f}, {2, 1, 1}, &truck);
    auto& onCabin = cabin.addComponent<EventRecorder>();
    auto& onTruck = truck.addComponent<EventRecorder>();
    EXPECT_EQ(cabin.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
    EXPECT_EQ(physics.bodyCount(), 1u);

    steps(100);
    EXPECT_NEAR(truck.transform().position().y, 0.5f, 0.05f) << "the truck lands on its own box";
    EXPECT_NEAR(cabin.transform().position().y, 1.5f, 0.05f) << "the cabin rides along";

    // Turned over, the cabin hits the ground; its events go to the cabin and to the body's object.
    truck.transform().setPosition({0, 3, 0});
    // Half a turn about x puts the cabin 1 below the truck's centre, so it meets the ground before
    // the truck's own box does.
    truck.transform().setEulerAngles({180, 0, 0});
    onCabin.events.clear();
    onTruck.events.clear();
    steps(100);
    // It may bounce, so a few enters; the body's object hears every one of the cabin's.
    EXPECT_GE(onCabin.count("collision enter Ground"), 1u);
    EXPECT_GE(onTruck.count("collision enter Ground"), onCabin.count("collision enter Ground"));
    EXPECT_LT(cabin.transform().position().y, truck.transform().position().y) << "upside down";
}

TEST_F(CompoundBody, DetachedChildBecomesStaticOrKeepsABodyOfItsOwn) {
    for (bool ownBody : {false, true}) {
        // A fresh world for each pass, apart from the fixture's, so the body count at the end
        // covers just this cart and piece. p comes after w and is destroyed before it.
        World w;
        // One frame is then one 0.02 s physics step, and 25 frames move a body at speed 2 by 1.
        w.setFrameDuration(0.02f);
        PhysicsSystem p(w);
        GameObject& cart = w.createObject("Cart");
        cart.transform().setPosition({0, 5, 0});
        cart.addComponent<BoxCollider>();
        Rigidbody& cartBody = cart.addComponent<Rigidbody>();
        cartBody.setUseGravity(false);
        GameObject& piece = w.createObject("Piece", &cart);
        piece.transform().setLocalPosition({3, 0, 0});
        BoxCollider& pieceCollider = piece.addComponent<BoxCollider>();
        if (ownBody) piece.addComponent<Rigidbody>().setKinematic(true);
        w.runFrames(2);
        ASSERT_EQ(pieceCollider.attachedRigidbody(), ownBody ? piece.getComponent<Rigidbody>() : &cartBody);

        cartBody.setVelocity({0, 0, 2});
        piece.transform().setParent(nullptr);
        // Kinematic until here, so gravity could not pull the piece down while it was still on the
        // cart.
        if (ownBody) piece.getComponent<Rigidbody>()->setKinematic(false);
        w.runFrames(25);  // 0.5 s
        EXPECT_NEAR(cart.transform().position().z, 1.0f, 1e-3f);
        if (ownBody) {
            EXPECT_EQ(pieceCollider.attachedRigidbody(), piece.getComponent<Rigidbody>());
            EXPECT_LT(piece.transform().position().y, 4.0f) << "falls on its own";
        } else {
            EXPECT_EQ(pieceCollider.attachedRigidbody(), nullptr);
            EXPECT_EQ(piece.transform().position(), (Vector3{3, 5, 0})) << "left behind, static";
        }
        EXPECT_EQ(p.bodyCount(), ownBody ? 2u : 1u);
    }
}

TEST_F(CompoundBody, MovingAStaticColliderMovesItsShape) {
    GameObject& wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 0, 3});
    ball.addComponent<SphereCollider>();
    Rigidbody& rb = body(ball);
    rb.setUseGravity(false);
    auto& onBall = ball.addComponent<EventRecorder>();
    steps(3);
    EXPECT_TRUE(onBall.events.empty());
    // The wall's near face comes to 3.5 - 0.5 = 3.0, the ball's centre, without any body moving:
    // the static shape has to follow its transform.
    wall.transform().setPosition({0, 0, 3.5f});
    steps(1);
    EXPECT_EQ(onBall.count("collision enter Wall"), 1u);
}

TEST_F(CompoundBody, ObjectScaleScalesTheShape) {
    ground();
    GameObject& crate = box("Crate", {0, 5, 0});
    // Set after the collider is made, so the collider has to take it up afterwards; 4 high, it
    // rests with its centre at 2.
    crate.transform().setLocalScale({2, 4, 2});
    body(crate);
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 2.0f, 0.05f) << "rests on a 4-unit-tall box";
    EXPECT_NEAR(crate.getComponent<BoxCollider>()->bounds().size().y, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
