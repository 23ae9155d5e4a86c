// The walkers on the first level's roadside, as the race scene builds them: each strolls along
// its pavement the way the racers go, clear of the road, and its pavement takes it away at the
// far end instead of letting it walk off into the air.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/race/charactercontroller.h"
#include "tests/integration/race_scene_world.h"

namespace {

// Counts the root itself and, by recursion, every object below it, so a lone object gives 1 and a
// parent with two childless children gives 3.
size_t objectsUnder(const engine::GameObject& root) {
    size_t count = 1;
    for (const engine::Transform* c : root.transform().children()) count += objectsUnder(c->gameObject());
    return count;
}

// What is noted of one walker at the start and while it walks. The objects are held by handle
// because the walker is expected to vanish during the test: an empty handle is how its removal is
// seen, and the plain values stay readable afterwards.
struct Walker {
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::GameObject> walkway;
    float speed = 0;
    float height = 0;
    // Counted while the walker still stands, since nothing is left to count once it is gone.
    size_t objects = 0;
    engine::Vector3 start, last;
    float lowest = 0;
};

using RoadsideWalkers = integration::RaceSceneWorld;

TEST_F(RoadsideWalkers, EachStrollsAlongItsPavementClearOfTheRoadAndIsTakenAwayAtItsEnd) {
    std::vector<Walker> walkers;
    for (game::charactercontroller* w : world_.componentsOfType<game::charactercontroller>()) {
        if (!w->gameObject().activeInHierarchy()) continue;
        engine::CharacterController* body = w->controller.get();
        ASSERT_NE(body, nullptr) << "a walker without its body stands still";
        engine::GameObject* walkway = w->transform().parent() ? &w->transform().parent()->gameObject() : nullptr;
        ASSERT_NE(walkway, nullptr);
        EXPECT_TRUE(walkway->compareTag("Boundary")) << "nothing would take the walker away";
        const engine::Vector3 at = w->transform().position();
        // Start, last and lowest all begin at the same spot, so the later comparisons have a true
        // value even before the first frame is followed.
        walkers.push_back({&w->gameObject(), walkway, w->playerSpeed, body->height(), objectsUnder(w->gameObject()),
                           at, at, at.y});
    }
    ASSERT_GE(walkers.size(), 1u) << "the first level's roadside has no walker";
    // The first walker's level stands for all of them: the sum at the end holds only if every
    // walker's pavement hangs under this same object. It is counted before any frame runs, with
    // every walker still in it.
    engine::GameObject& level = walkers.front().walkway->transform().parent()->gameObject();
    const size_t levelObjects = objectsUnder(level);

    // Must run after each frame. A walker that is gone is passed over, so its last and lowest keep
    // the values of the final frame in which it was seen.
    auto follow = [&] {
        for (Walker& w : walkers)
            if (engine::GameObject* o = w.object.get()) {
                w.last = o->transform().position();
                w.lowest = std::min(w.lowest, w.last.y);
            }
    };
    for (int frame = 0; frame < 300; ++frame) {  // 5 s
        world_.runFrame();
        follow();
    }
    // 4.5 + 2 puts the edge at 6.5 from the middle of the road. With the margin of 0.5 below, a
    // walker must keep more than 7 away, on either side.
    const float lanesEdge = 4.5f + 2;  // the outer lanes' middles and half their width
    for (const Walker& w : walkers) {
        ASSERT_TRUE(w.object.get()) << "taken away while still on its pavement";
        EXPECT_TRUE(w.object->getComponent<game::charactercontroller>()->groundedPlayer);
        // The difference keeps its sign, so walking backwards fails too: at speed 2 the walker
        // must be 10 further along z after the 5 s, within 0.1.
        EXPECT_NEAR(w.last.z - w.start.z, w.speed * 5, 0.1f) << "walks the way the racers go";
        EXPECT_NEAR(w.last.x, w.start.x, 0.01f) << "never toward the road";
        EXPECT_GT(std::fabs(w.last.x), lanesEdge + 0.5f);
    }

    auto anyLeft = [&] {
        for (const Walker& w : walkers)
            if (w.object.get()) return true;
        return false;
    };
    int frames = 0;
    // Ends as soon as the last walker is gone. The cap of 9000 frames keeps a walker that is never
    // removed from hanging the test; it is then reported below.
    for (; frames < 150 * 60 && anyLeft(); ++frames) {
        world_.runFrame();
        follow();
    }
    
    size_t removed = 0;
    for (const Walker& w : walkers) {
        EXPECT_FALSE(w.object.get()) << "still walking after 150 s";
        ASSERT_TRUE(w.walkway.get()) << "the pavement went with its walker";
        // The walkway may carry trigger boxes as well; the one that is not a trigger is the ground
        // walked on, and its far edge marks the pavement's end.
        const engine::BoxCollider* ground = nullptr;
        for (const engine::BoxCollider* box : w.walkway->getComponents<engine::BoxCollider>())
            if (!box->isTrigger()) ground = box;
        ASSERT_NE(ground, nullptr);
        // Position, centre offset and half the length: a walkway at z 10 with a centred box 40
        // long ends at 30, so the walker must last be seen between 27 and 30.
        const float pavementEnd = w.walkway->transform().position().z + ground->center().z + ground->size().z / 2;
        EXPECT_LT(w.last.z, pavementEnd) << "walked off the end of its pavement";
        EXPECT_GT(w.last.z, pavementEnd - 3) << "taken away before the end of its pavement";
        EXPECT_GT(w.lowest, w.start.y - 0.1f) << "fell";
        removed += w.objects;
    }
    // An exact count: a level of 200 objects that loses two walkers of 5 objects each must be left
    // with 190.
    EXPECT_EQ(objectsUnder(level), levelObjects - removed) << "the pavement took away more than its walker";
}

}  // namespace
