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
// An interface a component may have besides being a component (so its part sits elsewhere in the
// object than the component's).
struct Numbered {
    virtual ~Numbered() = default;
    virtual int number() const = 0;
};
struct NumberedMarker : Marker, Numbered {
    int number() const override { return 100 + id; }
};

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

TEST(ComponentLists, AnInterfaceListsEveryComponentThatHasIt) {
    World world;
    mark(world, 1);
    GameObject& both = world.createObject("both");
    both.addComponent<NumberedMarker>().id = 2;
    both.addComponent<SpecialMarker>().id = 3;
    world.createObject("more").addComponent<NumberedMarker>().id = 4;
    auto numbers = [&] {
        std::vector<int> out;
        for (const Numbered* n : world.componentsOfType<Numbered>()) out.push_back(n->number());
        return out;
    };
    EXPECT_EQ(numbers(), (std::vector<int>{102, 104}));
    EXPECT_EQ(ids(world), (std::vector<int>{1, 2, 3, 4}));
    // After a change the lists are built again from what they learnt of each type.
    world.createObject("last").addComponent<NumberedMarker>().id = 5;
    mark(world, 6);
    EXPECT_EQ(numbers(), (std::vector<int>{102, 104, 105}));
    EXPECT_EQ(ids(world), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(world.componentsOfType<SpecialMarker>().size(), 1u);
}

}  // namespace
