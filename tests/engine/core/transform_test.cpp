#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ReparentingKeepsTheWorldPose) {
    World world;
    GameObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quaternion::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = world.createObject("Child");
    child.transform().setPosition({10, 0, 5});
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {10, 0, 5});
    expectNear(child.transform().localPosition(), {-2.5f, 0, 0});  // 5 along parent's -x after a 90 degree turn, halved
    parent.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 0, 5});
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {0, 0, 5});
    EXPECT_EQ(world.activeScene().roots().size(), 2u);
}

TEST(TransformTest, AxesLookAtAndRotateAround) {
    World world;
    Transform& t = world.createObject("T").transform();
    t.setRotation(Quaternion::euler(0, 90, 0));
    expectNear(t.forward(), {1, 0, 0});
    expectNear(t.right(), {0, 0, -1});
    expectNear(t.up(), {0, 1, 0});
    t.setPosition({0, 0, 0});
    t.lookAt({0, 0, -10});
    expectNear(t.forward(), {0, 0, -1});
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, Vector3::up(), 90);
    expectNear(t.position(), {0, 0, -1});
}

TEST(TransformTest, ChangeStampMovesWithAncestors) {
    World world;
    GameObject& parent = world.createObject("Parent");
    GameObject& child = world.createObject("Child", &parent);
    uint64_t before = child.transform().changeStamp();
    parent.transform().setLocalPosition({1, 2, 3});
    EXPECT_GT(child.transform().changeStamp(), before);
    EXPECT_EQ(parent.transform().find("Child"), &child.transform());
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    for (Vector3 angles : {Vector3{0, 90, 0}, Vector3{30, 45, 10}, Vector3{0, 270, 0}, Vector3{350, 10, 5}}) {
        Vector3 back = Quaternion::euler(angles).eulerAngles();
        Quaternion original = Quaternion::euler(angles), again = Quaternion::euler(back);
        for (Vector3 axis : {Vector3::forward(), Vector3::up(), Vector3::right()})
            expectNear(again * axis, original * axis);
    }
}

}  // namespace
