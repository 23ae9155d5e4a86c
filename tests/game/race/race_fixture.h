// A small race world for tests: a save store whose record carries known catalogue speeds, a
// hub, and helpers to build racers and sections. The race state is reset for every test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/data_directory.h"
#include "game/data/store/player_data_controller.h"
#include "game/data/store/register_components.h"
#include "game/levels/register_components.h"
#include "game/race/ai_controller.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/race/register_components.h"

namespace game::testing {

// Player catalogue speed of a form: 100 x its value; rival speed: 10 x its value.
inline float playerCatalogueSpeed(VehicleType type) { return 100.0f * static_cast<float>(type); }
// Keeping the two rates a factor of ten apart shows which catalogue column a racer has read: a
// form with value 3 gives 300 as a player and 30 as a rival.
inline float rivalCatalogueSpeed(VehicleType type) { return 10.0f * static_cast<float>(type); }

class RaceWorld : public ::testing::Test {
protected:
    void SetUp() override {
        registerRaceComponents(engine::TypeRegistry::instance());
        registerLevelComponents(engine::TypeRegistry::instance());
        registerStoreComponents(engine::TypeRegistry::instance());
        directory_ =
            std::filesystem::temp_directory_path() / ("brannock-race-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
        engine::overrideDataDirectory(directory_.string());
        MConstants::race = RaceState{};
        MConstants::CurrentLevelNumber = 1;
        MConstants::PERCENTAGE_TO_WIN = 10;
        store = &world.createObject("store").addComponent<PlayerDataController>();
        std::vector<SCPlayerDataContainer> forms(8);
        for (size_t i = 0; i < forms.size(); ++i) {
            forms[i].Speed = playerCatalogueSpeed(static_cast<VehicleType>(i + 1));
            forms[i].Aispeed = rivalCatalogueSpeed(static_cast<VehicleType>(i + 1));
        }
        store->playerData->PlayersList = forms;
        hub = &world.createObject("hub").addComponent<GameManager>();
        formButtons = &hub->gameObject().addComponent<FormButtons>();
    }
    void TearDown() override {
        engine::overrideDataDirectory("");
        std::filesystem::remove_all(directory_);
    }

    // A racer form with an animator and a box collider; switched on unless told otherwise.
    template <class Racer>
    Racer& racer(VehicleType form, bool active = true) {
        engine::GameObject& object = world.createObject("racer");
        // The object stays off while its parts are added, so the racer wakes with its form and
        // animator already set.
        object.setActive(false);
        object.addComponent<engine::BoxCollider>();
        auto& animator = object.addComponent<engine::Animator>();
        for (const char* state : {"Idle", "Run", "Walk", "Slide", "Win", "Fail"}) {
            engine::AnimatorState named;
            named.name = state;
            animator.states.push_back(named);
        }
        auto& racer = object.addComponent<Racer>();
        racer.VehicleType = form;
        // The two controllers name their animator field differently, so the choice is made at
        // compile time.
        if constexpr (std::is_same_v<Racer, PlayerController>)
            racer.Playranimator = &animator;
        else
            racer.Aianimator = &animator;
        object.setActive(active);
        if (active) world.runFrame();  // its first frame
        return racer;
    }
    static std::string stateOf(PlayerController& p) { return p.Playranimator->currentState(); }
    static std::string stateOf(AiController& r) { return r.Aianimator->currentState(); }
    // Takes the first box on the object, which must have one; racer() adds it.
    static engine::Collider& colliderOf(engine::Component& c) {
        return *c.gameObject().getComponent<engine::BoxCollider>();
    }
    // A contact with `other` as the far side.
    static engine::Collision contactWith(engine::GameObject& other) {
        // Just the far object is filled in, so a handler that reads other contact fields sees
        // their defaults.
        engine::Collision collision;
        collision.gameObject = &other;
        return collision;
    }

    engine::World world;
    PlayerDataController* store = nullptr;
    GameManager* hub = nullptr;
    FormButtons* formButtons = nullptr;  // on the hub's object, as in the race scene

private:
    std::filesystem::path directory_;
};

}  // namespace game::testing
