#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/asset_directory.h"
#include "engine/core/world.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/register_components.h"
#include "engine/scene/scene_loader.h"

using namespace engine;

namespace {

struct PoolTest : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brannock-pool-" + std::to_string(::getpid()));
    World world;
    ObjectPool* pool = nullptr;
    void SetUp() override {
        // The scene names its component type as text, so the types have to be registered before
        // loadFile.
        registerSceneComponents(TypeRegistry::instance());
        std::filesystem::create_directories(dir / "templates");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "templates/bullet.json") << R"({"root": {"name": "AiBullet"}})";
        std::ofstream(dir / "pool.json") << R"({"objects": [{"name": "Pool", "components": [{"type": "ObjectPool",
            "fields": {"entries": [{"prefab": {"asset": "templates/bullet.json"}, "count": 2}]}}]}]})";
        setAssetDirectory(dir.string());
        clearDesignerFileCache();
        SceneLoader(world).loadFile("pool.json");
        pool = ObjectPool::instance();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use pool
        // without a null check.
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PoolTest, TakesFreeObjectsUntilNoneIsLeft) {
    EXPECT_EQ(pool->freeCount("AiBullet"), 2u);
    GameObject* a = pool->take("AiBullet");
    GameObject* b = pool->take("AiBullet");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().parent(), nullptr);
    // Both objects are out, and the pool answers null instead of making a third.
    EXPECT_EQ(pool->take("AiBullet"), nullptr);
    EXPECT_EQ(pool->take("Unknown"), nullptr);
    pool->giveBack(*a);
    pool->giveBack(*a);  // a second return changes nothing
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->freeCount("AiBullet"), 1u);
}

TEST_F(PoolTest, ADelayedReturnAppliesToItsOwnFlightOnly) {
    GameObject* bullet = pool->take("AiBullet");
    pool->giveBackAfter(*bullet, 3);
    world.runSeconds(1);
    pool->giveBack(*bullet);                     // hit something early
    GameObject* again = pool->take("AiBullet");  // the pool hands out the same object...
    // Takes both objects, so the test does not depend on the order in which the pool hands them
    // out.
    GameObject* other = pool->take("AiBullet");
    ASSERT_TRUE(again && other);
    GameObject* reused = again == bullet ? again : other;
    EXPECT_EQ(reused, bullet);
    // The first timer was due at 3 s; 1 + 2.5 = 3.5 s have now passed.
    world.runSeconds(2.5);  // ...past the first flight's timer
    EXPECT_TRUE(bullet->activeSelf()) << "the first flight's timer must not return the second flight";
    pool->giveBackAfter(*bullet, 1);
    world.runSeconds(1.1);
    EXPECT_FALSE(bullet->activeSelf());
}

// Gathered in, the pool is as it was made: what was out comes back switched off and where it was
// made, the objects go out again in the order a fresh pool hands them, and no delayed return of
// the flights before reaches the flights after.
TEST_F(PoolTest, GatheredInItHandsOutAsAFreshPoolDoes) {
    GameObject* last = pool->take("AiBullet");  // a fresh pool hands out its last-made object first
    GameObject* made = pool->take("AiBullet");
    ASSERT_TRUE(last && made);
    const Vector3 madeAt = made->transform().localPosition();
    pool->giveBack(*last);
    pool->giveBack(*made);  // back last: a plain pool hands it out next
    pool->gatherAll();
    EXPECT_EQ(pool->take("AiBullet"), last);
    EXPECT_EQ(pool->take("AiBullet"), made);

    made->transform().setPosition({4, 5, 6});
    pool->giveBackAfter(*last, 1);
    pool->gatherAll();
    EXPECT_EQ(pool->freeCount("AiBullet"), 2u);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(made->transform().parent(), &pool->transform());
    EXPECT_EQ(made->transform().localPosition(), madeAt);
    ASSERT_EQ(pool->take("AiBullet"), last);
    world.runSeconds(1.5);
    EXPECT_TRUE(last->activeSelf()) << "a return timed before the gathering must not end a flight after it";
}

}  // namespace

namespace {
// A pooled template whose own pool names it (a bomb that could drop bombs) is checked
// once when the scene loads, and a bad field in it is refused there, named by the template.
TEST(PooledTemplates, AreCheckedWhenTheSceneLoadsEvenWhenTheyNameThemselves) {
    registerSceneComponents(TypeRegistry::instance());
    const auto dir = std::filesystem::temp_directory_path() / ("brannock-pool-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    const std::string saved = assetDirectory();
    setAssetDirectory(dir.string());
    auto bomb = [&](const std::string& count) {
        std::ofstream(dir / "templates/bomb.json") << R"({"root": {"name": "Bomb", "components": [{"type": "ObjectPool",
            "fields": {"entries": [{"prefab": {"asset": "templates/bomb.json"}, "count": )" +
                                                          count + "}]}}]}}";
        std::ofstream(dir / "scene.json") << R"({"objects": [{"name": "Pool", "components": [{"type": "ObjectPool",
            "fields": {"entries": [{"prefab": {"asset": "templates/bomb.json"}, "count": 1}]}}]}]})";
        clearDesignerFileCache();
        World world;
        try {
            SceneLoader(world).loadFile("scene.json");
            return std::string();
        } catch (const DataError& e) {
            return describeDataError(e);
        }
    };
    EXPECT_EQ(bomb("0"), "");
    EXPECT_EQ(bomb("\"many\""),
              "templates/bomb.json:/root/components/0/fields/entries/0/count: expected a whole number, found text");
    setAssetDirectory(saved);
    clearDesignerFileCache();
    std::filesystem::remove_all(dir);
}
}  // namespace
