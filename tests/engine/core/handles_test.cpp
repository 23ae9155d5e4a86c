/*
 * Checks when a Handle stops pointing at its target. Objects are marked for destruction or a scene
 * reload is requested, a frame is run to carry it out, and the handles are tested again. A handle
 * must stay usable until that frame ends, and one to a persistent object must outlive the reload.
 */
#include <gtest/gtest.h>

#include "engine/core/frame_system.h"
#include "recorder.h"

using namespace engine;

namespace {

// A scene source that builds one object per load.
struct OneObjectScene : SceneSource {
    // Counts calls to populate, so the reload test can tell a real second load (2) from a scene
    // left standing.
    int loads = 0;
    int sceneCount() const override { return 1; }
    std::string sceneName(int) const override { return "one"; }
    void populate(World& world, int) override {
        ++loads;
        test::addRecorder(world.createObject("Fresh"), "fresh");
    }
};

TEST(Handles, EmptyOnceTheTargetIsDestroyed) {
    World world;
    GameObject& o = world.createObject("O");
    auto& r = test::addRecorder(o, "r");
    Handle<GameObject> object(&o);
    Handle<test::Recorder> component(&r);
    world.destroy(o);
    EXPECT_TRUE(object) << "still there until the end of the frame";
    world.runFrame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);
    // A new object in the same memory or slot does not revive the handle.
    GameObject& again = world.createObject("O2");
    (void)again;
    // The handle must still be empty although a live object now exists.
    EXPECT_FALSE(object);
}

TEST(Handles, SceneReloadEmptiesHandlesToSceneObjectsAndKeepsPersistentOnes) {
    World world;
    OneObjectScene source;
    world.setSceneSource(&source);
    world.loadSceneNow(0);
    Handle<GameObject> sceneObject(world.find("Fresh"));
    GameObject& keeper = world.createObject("Keeper");
    world.dontDestroyOnLoad(keeper);
    Handle<GameObject> kept(&keeper);
    ASSERT_TRUE(sceneObject);
    world.loadScene(0);
    world.runFrame();
    EXPECT_EQ(source.loads, 2);
    EXPECT_FALSE(sceneObject);
    EXPECT_TRUE(kept);
    EXPECT_NE(world.find("Fresh"), nullptr);
}

}  // namespace
