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
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brannock-pool-" + std::to_string(::getpid()));
    World world;
    ObjectPool* pool = nullptr;
    void SetUp() override {
        registerSceneComponents(TypeRegistry::instance());
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates/bullet.json") << R"({"root": {"name": "AiBullet"}})";
        std::ofstream(dir / "pool.json") << R"({"objects": [{"name": "Pool", "components": [{"type": "ObjectPool",
            "fields": {"entries": [{"prefab": {"asset": "templates/bullet.json"}, "count": 2}]}}]}]})";
        setAssetDirectory(dir.string());
        clearDesignerFileCache();
        SceneLoader(world).loadFile("pool.json");
        pool = ObjectPool::instance();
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
    GameObject* other = pool->take("AiBullet");
    ASSERT_TRUE(again && other);
    GameObject* reused = again == bullet ? again : other;
    EXPECT_EQ(reused, bullet);
    world.runSeconds(2.5);  // ...past the first flight's timer
    EXPECT_TRUE(bullet->activeSelf()) << "the first flight's timer must not return the second flight";
    pool->giveBackAfter(*bullet, 1);
    world.runSeconds(1.1);
    EXPECT_FALSE(bullet->activeSelf());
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
