// The world's per-type component lists follow objects and components as they come, go and move
// between scenes, in the order the loaded scenes hold them.
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

struct Marker : Component {
    int id = 0;
};
struct SpecialMarker : Marker {};

std::vector<int> ids(const World& world) {
    std::vector<int> out;
    for (const Marker* m : world.componentsOfType<Marker>()) out.push_back(m->id);
    return out;
}

Marker& mark(World& world, int id, GameObject* parent = nullptr) {
    auto& marker = world.createObject("m" + std::to_string(id), parent).addComponent<Marker>();
    marker.id = id;
    return marker;
}

TEST(ComponentLists, FollowComponentsAsTheyComeGoAndMoveScene) {
    World world;
    Marker& first = mark(world, 1);
    GameObject& second = mark(world, 2).gameObject();
    EXPECT_EQ(ids(world), (std::vector<int>{1, 2}));

    // A derived type is a Marker too; a second component on one object follows the first.
    second.addComponent<SpecialMarker>().id = 3;
    EXPECT_EQ(ids(world), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.componentsOfType<SpecialMarker>().size(), 1u);

    // Switched off still counts; finding by object activity is the caller's filter.
    second.setActive(false);
    EXPECT_EQ(ids(world), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(world.findObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<Marker>(true).size(), 3u);

    // The persistent scene comes after the active one.
    world.dontDestroyOnLoad(first.gameObject());
    EXPECT_EQ(ids(world), (std::vector<int>{2, 3, 1}));

    // Destruction takes effect at the end of the frame.
    world.destroy(second);
    EXPECT_EQ(ids(world), (std::vector<int>{2, 3, 1}));
    world.runFrame();
    EXPECT_EQ(ids(world), (std::vector<int>{1}));
    mark(world, 4);
    EXPECT_EQ(ids(world), (std::vector<int>{4, 1}));
}

TEST(ComponentLists, AnAbandonedConstructionLeavesNothingListed) {
    World world;
    mark(world, 1);
    {
        World::Construction batch(world);
        mark(world, 2);
        EXPECT_EQ(ids(world), (std::vector<int>{1, 2}));
        batch.abandon();
    }
    EXPECT_EQ(ids(world), (std::vector<int>{1}));
}

}  // namespace
