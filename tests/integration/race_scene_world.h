// The race scene (build index 0) played in a world of its own with an empty data directory,
// and a person's way of reaching and tapping its controls.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"

namespace integration {

inline constexpr engine::Vector2 kScreen{540, 960};

// A world playing the race scene with its own empty data directory.
class RaceSceneWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs of the suite from other checkouts on the same machine out of it.
        dataDir_ =
            std::filesystem::temp_directory_path() / ("brannock-screens-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::overrideDataDirectory(dataDir_.string());
        physics_ = std::make_unique<engine::PhysicsSystem>(world_);
        engine::UiSystem::of(world_);
        physics_->setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        world_.setSceneSource(&scenes_);
        world_.loadSceneNow(0);
        world_.runFrames(3);
    }
    void TearDown() override {
        engine::overrideDataDirectory("");
        std::filesystem::remove_all(dataDir_);
    }

    game::GameManager& hub() { return *game::GameManager::Instance.get(); }
    game::FormButtons& formButtons() { return *game::FormButtons::Instance.get(); }
    game::PlayerDataSerializeable& record() { return *game::PlayerDataController::Instance->playerData; }
    game::PlayerDataSerializeable savedRecord() {
        auto load = game::loadSaveFile(game::saveFilePath(dataDir_.string()));
        EXPECT_EQ(load.status, game::SaveFileLoad::Status::Loaded) << load.error;
        return load.record;
    }

    std::filesystem::path dataDir_;
    engine::BuildIndex scenes_ = engine::BuildIndex::fromFile();
    engine::World world_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
};

// The object reached from `root` through child names, or nullptr.
inline engine::GameObject* child(engine::GameObject* root, const std::vector<std::string>& path) {
    for (const std::string& name : path) {
        if (!root) return nullptr;
        engine::GameObject* next = nullptr;
        for (engine::Transform* c : root->transform().children())
            if (c->gameObject().name() == name) next = &c->gameObject();
        root = next;
    }
    return root;
}

// Whether `ancestor` is above `object` in the scene's tree.
inline bool isAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
    for (const engine::Transform* t = object->transform().parent(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

// "Parent/Child/Object" from `root` (not included) or from the top of the tree, for failure messages.
inline std::string pathOf(const engine::GameObject* object, const engine::GameObject* root = nullptr) {
    std::string path;
    for (; object && object != root;
         object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr)
        path = object->name() + (path.empty() ? "" : "/" + path);
    return path;
}

// "(x, y)-(x, y)" in whole pixels, for failure messages.
inline std::string describe(const engine::ScreenRect& r) {
    return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ")-(" +
           std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + ")";
}

// A person's tap on the middle of a shown, pressable button.
inline ::testing::AssertionResult tap(engine::World& world, engine::GameObject* object) {
    if (!object) return ::testing::AssertionFailure() << "no such control";
    auto* button = object->getComponent<engine::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable)
        return ::testing::AssertionFailure() << object->name() << " is not a pressable button on screen";
    engine::Vector2 at = engine::layoutOf(*object, kScreen).rect.center();
    auto& ui = engine::UiSystem::of(world);
    ui.pointerDown(at, kScreen);
    ui.pointerUp(at, kScreen);
    world.runFrame();
    return ::testing::AssertionSuccess();
}

}  // namespace integration
