/*
 * Checks how a tree of transforms turns local poses into world poses and how news of a change
 * travels down it. A child's world pose is its local one scaled, turned and moved by each parent
 * in turn, and it may be kept between changes, so the later tests read poses, change something
 * higher up and read again. The change stamp and the watchers are two other ways to learn of the
 * same changes. Angles are in degrees, and a turn of 90 about y takes +z to +x.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

// Poses come out of chains of float products, so they are compared to within 1e-4 on each axis.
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
    // Without a second argument setParent keeps the world pose and works out a new local one.
    child.transform().setParent(&parent.transform());
    expectNear(child.transform().position(), {10, 0, 5});
    expectNear(child.transform().localPosition(), {-2.5f, 0, 0});  // 5 along parent's -x after a 90 degree turn, halved
    parent.transform().setPosition({0, 0, 0});
    // The local x of -2.5 is doubled to -5 and runs along the parent's right, now (0, 0, -1),
    // which gives z = 5.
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
    // The same turn that takes +z to +x takes +x to -z, so (1, 0, 0) ends at (0, 0, -1).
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

// The world pose of a grandchild is kept between changes; every kind of change above it must show.
TEST(TransformTest, GrandchildWorldPoseFollowsEveryChangeAbove) {
    struct Case {
        const char* change;
        void (*apply)(Transform& top, Transform& middle, Transform& other);
    };
    const Case cases[] = {
        {"top moved",
         [](Transform& top, Transform&, Transform&) {
             top.setPosition({4, 0, -2});
         }},
        {"top turned", [](Transform& top, Transform&, Transform&) { top.setRotation(Quaternion::euler(0, 90, 0)); }},
        {"top scaled",
         [](Transform& top, Transform&, Transform&) {
             top.setLocalScale({3, 3, 3});
         }},
        {"top moved and turned",
         [](Transform& top, Transform&, Transform&) {
             top.setPositionAndRotation({0, 5, 0}, Quaternion::euler(90, 0, 0));
         }},
        {"middle turned in place",
         [](Transform&, Transform& middle, Transform&) {
             middle.rotate({0, 0, 45});
         }},
        {"middle moved under another parent, keeping no world pose",
         [](Transform&, Transform& middle, Transform& other) { middle.setParent(&other, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        World world;
        GameObject& top = world.createObject("Top");
        GameObject& middle = world.createObject("Middle", &top);
        GameObject& leaf = world.createObject("Leaf", &middle);
        GameObject& other = world.createObject("Other");
        top.transform().setPosition({1, 2, 3});
        top.transform().setLocalScale({2, 2, 2});
        middle.transform().setLocalPosition({0, 0, 1});
        middle.transform().setLocalRotation(Quaternion::euler(0, 30, 0));
        // Before the change the leaf is at (2.732, 2, 4): turned by 30 degrees, (1, 0, 0) is
        // (0.866, 0, -0.5), the middle's offset makes it (0.866, 0, 0.5), then top doubles it and
        // adds (1, 2, 3).
        leaf.transform().setLocalPosition({1, 0, 0});
        other.transform().setPosition({-5, 0, 0});
        other.transform().setRotation(Quaternion::euler(0, 0, 90));
        Transform& t = leaf.transform();
        (void)t.position(), (void)t.rotation(), (void)t.lossyScale();  // known before the change

        auto expectComposed = [&t] {
            // Worked out by hand, one level at a time, from the local poses.
            Vector3 position = t.localPosition(), scale = t.localScale();
            Quaternion rotation = t.localRotation();
            // Goes up from the leaf: each parent scales the point, turns it, then adds its own
            // position. Swapping the steps would scale or turn the parent's own offset too.
            for (Transform* p = t.parent(); p; p = p->parent()) {
                position = p->localPosition() + p->localRotation() * Vector3::scale(p->localScale(), position);
                rotation = p->localRotation() * rotation;
                scale = Vector3::scale(p->localScale(), scale);
            }
            expectNear(t.position(), position);
            // Compared by the axes they turn, since q and -q are the same rotation with different
            // numbers.
            expectNear(t.rotation() * Vector3::forward(), rotation * Vector3::forward());
            expectNear(t.rotation() * Vector3::up(), rotation * Vector3::up());
            expectNear(t.lossyScale(), scale);
            expectNear(t.transformPoint({0, 1, 0}), position + rotation * Vector3::scale(scale, {0, 1, 0}));
            expectNear(t.inverseTransformPoint(position), {0, 0, 0});
        };
        c.apply(top.transform(), middle.transform(), other.transform());
        expectComposed();
        // Then with only the middle's pose known: the change above must still reach the leaf.
        middle.transform().setLocalPosition({0, 1, 1});
        (void)middle.transform().position();
        // Top in the first five cases, but Other in the last, where the middle was moved under it.
        t.parent()->parent()->setPosition({7, 7, 7});
        expectComposed();
    }
}

TEST(TransformTest, WatchersHearChangesAboveThemAndLayerChangesUntilRemoved) {
    struct Counter : TransformWatcher {
        int told = 0;
        void transformChanged(Transform&) override { ++told; }
    };
    World world;
    GameObject& top = world.createObject("Top");
    GameObject& leaf = world.createObject("Leaf", &world.createObject("Middle", &top));
    GameObject& elsewhere = world.createObject("Elsewhere");
    // onLeaf is declared after world and so is destroyed first; it is taken off the leaf before
    // that.
    Counter onLeaf;
    leaf.transform().addWatcher(onLeaf);

    top.transform().setPosition({1, 0, 0});
    EXPECT_EQ(onLeaf.told, 1) << "an ancestor moved";
    top.transform().setPositionAndRotation({2, 0, 0}, Quaternion::euler(0, 10, 0));
    EXPECT_EQ(onLeaf.told, 2) << "one change, told once";
    leaf.setLayer(4);
    EXPECT_EQ(onLeaf.told, 3) << "its own layer";
    top.setLayer(5);
    elsewhere.transform().setPosition({3, 0, 0});
    EXPECT_EQ(onLeaf.told, 3) << "neither the parent's layer nor an unrelated object";
    leaf.transform().setParent(&world.createObject("Hook", &elsewhere).transform());
    EXPECT_EQ(onLeaf.told, 4) << "re-parented";
    elsewhere.transform().setPosition({0, 0, 0});
    // Nothing has read a pose since the last move, so a watcher told only when a known pose goes
    // stale would miss this one.
    elsewhere.transform().setPosition({0, 1, 0});  // no pose below is known now
    top.transform().setPosition({0, 0, 0});
    EXPECT_EQ(onLeaf.told, 6) << "its new grandparent moved twice, its old one no longer counts";
    leaf.transform().removeWatcher(onLeaf);
    elsewhere.transform().setPosition({1, 0, 0});
    EXPECT_EQ(onLeaf.told, 6);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    for (Vector3 angles : {Vector3{0, 90, 0}, Vector3{30, 45, 10}, Vector3{0, 270, 0}, Vector3{350, 10, 5}}) {
        // One rotation has many sets of angles, 350 and -10 for instance, so the rotations are
        // compared and not the numbers.
        Vector3 back = Quaternion::euler(angles).eulerAngles();
        Quaternion original = Quaternion::euler(angles), again = Quaternion::euler(back);
        for (Vector3 axis : {Vector3::forward(), Vector3::up(), Vector3::right()})
            expectNear(again * axis, original * axis);
    }
}

}  // namespace
