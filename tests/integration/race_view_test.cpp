// What the chase camera shows of the race scene on a portrait phone screen: all three racers
// side by side at the start, each in its own colour, and nothing of the track, its hazards or
// the finish coming up against the lens on the way to the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"
#include "game/levels/levels_manager.h"
#include "game/race/ai_controller.h"
#include "game/race/form_feedback.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/race/racer_livery.h"
#include "tests/integration/headless_game.h"
#include "tests/integration/race_scene_world.h"

namespace {

using integration::RaceSceneWorld;

constexpr float kPortrait = integration::kScreen.x / integration::kScreen.y;

// Where the corners of the racer's collider land on the portrait screen, as viewport bounds.
struct ScreenBounds {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    bool behind = false;
};
ScreenBounds boundsOnScreen(const engine::Camera& camera, engine::GameObject& racer) {
    ScreenBounds b;
    auto* box = racer.getComponent<engine::BoxCollider>();
    engine::Vector3 half = box ? box->size() * 0.5f : engine::Vector3{0.5f, 0.5f, 0.5f};
    for (int corner = 0; corner < 8; ++corner) {
        engine::Vector3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                              corner & 4 ? half.z : -half.z};
        engine::Vector3 v = camera.worldToViewportPoint(racer.transform().transformPoint(local), kPortrait);
        b.behind = b.behind || v.z <= 0;
        b.left = std::min(b.left, v.x);
        b.right = std::max(b.right, v.x);
        b.bottom = std::min(b.bottom, v.y);
        b.top = std::max(b.top, v.y);
    }
    return b;
}

// Both rivals wholly on the portrait screen, level with the player, as the current camera sees them.
void expectRivalsBesideThePlayer(engine::World& world) {
    engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get();
    game::AiController* rivals[] = {game::MConstants::Ai1.get(), game::MConstants::Ai2.get()};
    ASSERT_TRUE(player && rivals[0] && rivals[1]);
    ScreenBounds own = boundsOnScreen(*camera, player->gameObject());
    for (game::AiController* rival : rivals) {
        SCOPED_TRACE(rival->gameObject().name());
        ScreenBounds b = boundsOnScreen(*camera, rival->gameObject());
        EXPECT_FALSE(b.behind);
        EXPECT_GE(b.left, 0.0f);
        EXPECT_LE(b.right, 1.0f);
        EXPECT_GE(b.bottom, 0.0f);
        EXPECT_LE(b.top, 1.0f);
        // Level with the player, not hidden above or below it.
        EXPECT_LT(b.bottom, own.top);
        EXPECT_GT(b.top, own.bottom);
    }
}

TEST_F(RaceSceneWorld, BothRivalsStandWhollyOnThePortraitScreenBesideThePlayerAtTheStart) {
    world_.runFrames(90);  // the rivals are put back on their spawn points and the camera settles
    expectRivalsBesideThePlayer(world_);
}

// After a win the next level is set up in place, where the last race ended: its first frame is
// framed as the first race's was, rivals in view.
TEST(RaceView, TheRaceSetUpInPlaceAfterAWinStartsFramedLikeTheFirst) {
    integration::HeadlessGame game(0.3f);
    std::vector<engine::Vector3> firstFrames;  // camera minus player, at each race's first frame
    int levelSeen = 0;
    game.afterFrame = [&] {
        auto* catalogue = game::LevelsManager::instance.get();
        engine::Camera* camera = engine::Camera::main(game.world());
        game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get();
        if (!catalogue || !camera || !player || catalogue->loadedLevelNumber() == levelSeen) return;
        levelSeen = catalogue->loadedLevelNumber();
        firstFrames.push_back(camera->transform().position() - player->transform().position());
        if (levelSeen == 2) expectRivalsBesideThePlayer(game.world());
    };
    auto report = game.raceOnce();
    ASSERT_TRUE(report && report->won) << "level 1 was not won";
    ASSERT_EQ(firstFrames.size(), 2u);
    EXPECT_EQ(levelSeen, 2);
    EXPECT_NEAR(firstFrames[1].x, firstFrames[0].x, 0.01f);
    EXPECT_NEAR(firstFrames[1].y, firstFrames[0].y, 0.01f);
    EXPECT_NEAR(firstFrames[1].z, firstFrames[0].z, 0.01f);
}

// A boat put on the road crawls in a cloud of dust: seen from the chase camera, the puffs stay
// low behind it, in the bottom third of its body's picture, each less than half as wide as it.
TEST_F(RaceSceneWorld, ThePlayersDustStaysLowBehindItAsTheChaseCameraSeesIt) {
    world_.runFrames(90);
    auto& ui = engine::UiSystem::of(world_);
    ui.keyDown(engine::kKeyReturn);  // START
    world_.runFrames(2);
    ui.keyDown(engine::digitKey(1));  // the boat, on the road of level 1's start
    world_.runFrames(2);
    game::PlayerController* boat = game::MConstants::CurrentSelectedPlayer.get();
    ASSERT_TRUE(boat && boat->VehicleType == game::VehicleType::Boat);
    auto* feedback = boat->gameObject().getComponent<game::FormFeedback>();
    ASSERT_TRUE(feedback && feedback->dust);
    engine::Camera* camera = engine::Camera::main(world_);
    ASSERT_NE(camera, nullptr);

    int dustyFrames = 0;
    float highest = 0, widest = 0;  // the worst puff: top over the body's height, width over its width
    for (int frame = 0; frame < 90; ++frame) {
        world_.runFrame();
        if (!feedback->dust->activeInHierarchy()) continue;
        ++dustyFrames;
        ScreenBounds body = boundsOnScreen(*camera, boat->gameObject());
        for (auto* puff : feedback->dust->getComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Transform& at = puff->transform();
            const float radius = 0.5f * at.lossyScale().x;
            if (radius <= 0) continue;
            auto seen = [&](engine::Vector3 offset) {
                return camera->worldToViewportPoint(at.position() + offset, kPortrait);
            };
            highest = std::max(highest, (seen({0, radius, 0}).y - body.bottom) / (body.top - body.bottom));
            widest = std::max(widest, (seen({radius, 0, 0}).x - seen({-radius, 0, 0}).x) / (body.right - body.left));
        }
    }
    EXPECT_GE(dustyFrames, 30) << "the boat on the road kicked up no dust";
    EXPECT_LT(highest, 1.0f / 3);
    EXPECT_LT(widest, 0.5f);
}

// The body colour of a racer form: the colour of its painted parts, which must all agree.
engine::Color paintOf(engine::GameObject& racer) {
    auto* livery = racer.getComponent<game::RacerLivery>();
    EXPECT_NE(livery, nullptr) << racer.name() << " has no livery";
    if (!livery) return {};
    int painted = 0;
    engine::Color colour{};
    for (auto* renderer : racer.getComponentsInChildren<engine::MeshRenderer>(true)) {
        if (renderer->sharedMaterial != livery->paintedMaterial) continue;
        if (painted++ > 0) EXPECT_EQ(renderer->color(), colour) << racer.name() << " is painted unevenly";
        colour = renderer->color();
    }
    EXPECT_GE(painted, 1) << racer.name() << " has no painted part";
    return colour;
}

TEST_F(RaceSceneWorld, EachRacerWearsTheColourOfItsProgressBarInEveryForm) {
    game::HudMenuManager* hud = game::HudMenuManager::Instance.get();
    ASSERT_NE(hud, nullptr);
    engine::Color bars[] = {hud->UserPosition->fillColor, hud->AI1Position->fillColor, hud->AI2Position->fillColor};
    ASSERT_NE(bars[0], bars[1]);
    ASSERT_NE(bars[1], bars[2]);
    ASSERT_NE(bars[0], bars[2]);
    ASSERT_EQ(hub().Playerlist.size(), 8u);
    for (size_t form = 0; form < hub().Playerlist.size(); ++form) {
        engine::GameObject* racers[] = {hub().Playerlist[form].get(), &hub().Lane1Ailist[form]->gameObject(),
                                        &hub().Lane2Ailist[form]->gameObject()};
        for (int who = 0; who < 3; ++who) {
            SCOPED_TRACE(racers[who]->name());
            // Forms not raced yet have never woken: wake each so its livery is applied.
            bool wasActive = racers[who]->activeSelf();
            racers[who]->setActive(true);
            EXPECT_EQ(paintOf(*racers[who]), bars[who]);
            racers[who]->setActive(wasActive);
        }
    }
}

// The distance from `eye` to the nearest point of a renderer's bounding box.
float distanceToBox(const engine::Transform& box, engine::Vector3 eye) {
    engine::Vector3 local = box.inverseTransformPoint(eye);
    engine::Vector3 nearest{std::clamp(local.x, -0.5f, 0.5f), std::clamp(local.y, -0.5f, 0.5f),
                            std::clamp(local.z, -0.5f, 0.5f)};
    return (box.transformPoint(nearest) - eye).length();
}

TEST(RaceView, NothingInViewComesWithinArmsLengthOfTheChaseCameraFromStartToFinish) {
    // Level 8 has every kind of scenery that stands above the track: clouds over the air strip,
    // flames, rocks, obstacles, shooters, and the finish gate with its effects.
    integration::HeadlessGame game(0.3f, 8);
    constexpr float kArmsLength = 3.0f;
    std::string closest;
    float closestDistance = 1e9f;
    game.afterFrame = [&] {
        engine::Camera* camera = engine::Camera::main(game.world());
        if (!camera) return;
        engine::Vector3 eye = camera->transform().position();
        for (engine::MeshRenderer* renderer : game.world().componentsOfType<engine::MeshRenderer>()) {
            if (!renderer->isActiveAndEnabled() || renderer->mesh == engine::MeshKind::Custom) continue;
            const engine::Transform& at = renderer->transform();
            float distance = distanceToBox(at, eye);
            if (distance >= closestDistance) continue;
            // Only what the camera sees: the object's centre in front of it, on screen or near it.
            engine::Vector3 v = camera->worldToViewportPoint(at.position(), kPortrait);
            if (v.z <= 0 || v.x < -0.5f || v.x > 1.5f || v.y < -0.5f || v.y > 1.5f) continue;
            closestDistance = distance;
            closest = renderer->gameObject().name();
        }
    };
    auto report = game.raceOnce();
    ASSERT_TRUE(report) << "no race result";
    EXPECT_GE(closestDistance, kArmsLength) << closest << " came within " << closestDistance << " of the camera";
}

}  // namespace
