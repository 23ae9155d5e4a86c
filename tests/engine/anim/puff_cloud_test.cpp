#include "engine/anim/puff_cloud.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(PuffCloud, LoopingPuffsFollowEachOtherRoundTheirLife) {
    World world;
    auto& cloud = world.createObject("cloud").addComponent<PuffCloud>();
    cloud.lifetime = 1;
    // Puff 1 of 4 is a quarter of a life behind puff 0; the last has not been shown yet.
    EXPECT_FLOAT_EQ(cloud.phase(0, 4, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(cloud.phase(1, 4, 0.5f), 0.25f);
    EXPECT_LT(cloud.phase(3, 4, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(cloud.phase(0, 4, 1.25f), 0.25f) << "comes round again";
    cloud.loop = false;
    EXPECT_FLOAT_EQ(cloud.phase(3, 4, 0.5f), 0.5f) << "a burst starts every puff together";
}

TEST(PuffCloud, ABurstDriftsSpreadsShrinksAndSwitchesItsObjectOff) {
    World world;
    GameObject& object = world.createObject("burst");
    object.setActive(false);
    GameObject& puff = world.createObject("puff");
    puff.transform().setParent(&object.transform());
    puff.transform().setLocalPosition({1, 0, 0});
    puff.transform().setLocalScale({2, 2, 2});
    auto& cloud = object.addComponent<PuffCloud>();
    cloud.loop = false;
    cloud.lifetime = 0.5f;
    cloud.drift = {0, 1, 0};
    cloud.spread = 1;

    object.setActive(true);
    EXPECT_FLOAT_EQ(puff.transform().localScale().x, 0) << "grows from nothing";
    world.runFrames(15);  // a quarter of a second: half its life
    Vector3 at = puff.transform().localPosition();
    EXPECT_NEAR(at.x, 1.5f, 0.05f) << "half way out from the centre";
    EXPECT_NEAR(at.y, 0.5f, 0.05f) << "half its drift";
    EXPECT_NEAR(puff.transform().localScale().x, 2 * (1 - 0.5f) / 0.8f, 0.1f) << "shrinking";
    world.runFrames(16);
    EXPECT_FALSE(object.activeSelf());

    // Played again, it starts from the designer's place.
    object.setActive(true);
    EXPECT_NEAR(puff.transform().localPosition().x, 1, 1e-5);
}

}  // namespace
}  // namespace engine
