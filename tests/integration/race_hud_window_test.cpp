// The race and result screens drawn in a real window, portrait and landscape: the current form's
// button keeps its own colour inside a white frame (the selected look, not the greyed one of a
// disabled button), and the other shown button has no frame; the top bar is solid, whatever the
// 3D view behind it; the result shows the gold stars of the band after a won and a lost level, and
// "No thanks" is a dark button, not a white box.
#include <gtest/gtest.h>

#include <string>

#include "app/brannock/component_libraries.h"
#include "game/race/m_constants.h"
#include "game/shared/menu_names.h"
#include "game/ui/game_over_menu_manager.h"
#include "tests/engine/window/virtual_display.h"
#include "tests/engine/window/window_capture.h"
#include "tests/integration/race_scene_world.h"

namespace {

using engine::Vector2;

class RaceHudWindow : public integration::RaceSceneWorld {
protected:
    void SetUp() override {
        const std::string& problem = engine::testing::virtualDisplayProblem();
        if (problem.rfind("Xvfb is not installed", 0) == 0) GTEST_SKIP() << problem;
        ASSERT_EQ(problem, "");
        [[maybe_unused]] static const bool registered = (app::registerAllComponents(), true);
        RaceSceneWorld::SetUp();
    }
};

struct Rgb {
    int r, g, b;
};
Rgb pixel(const engine::testing::WindowCapture& shot, float x, float y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(shot.width) + static_cast<size_t>(x)) * 4;
    return {shot.rgba[at], shot.rgba[at + 1], shot.rgba[at + 2]};
}
bool gold(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 120; }
// Whether any pixel within `radius` of the point is gold.
bool goldNear(const engine::testing::WindowCapture& shot, Vector2 at, int radius) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (gold(pixel(shot, at.x + float(dx), at.y + float(dy)))) return true;
    return false;
}

TEST_F(RaceHudWindow, TheCurrentFormKeepsItsColourInsideAWhiteFrameOnBothScreens) {
    ASSERT_GE(formButtons().gameplaybtn.size(), 4u);
    engine::GameObject& car = formButtons().gameplaybtn[3]->gameObject();   // the starting form, current
    engine::GameObject& boat = formButtons().gameplaybtn[2]->gameObject();  // shown beside it on level 1
    ASSERT_FALSE(formButtons().gameplaybtn[3]->interactable);
    ASSERT_TRUE(boat.activeInHierarchy());
    for (Vector2 size : {Vector2{540, 960}, Vector2{960, 540}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)));
        auto shot = engine::testing::captureWindow(world_, int(size.x), int(size.y), 3);
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width, int(size.x));
        const engine::ScreenRect carRect = engine::layoutOf(car, size).rect;
        const engine::ScreenRect boatRect = engine::layoutOf(boat, size).rect;
        // Above the caption, beside the car's picture: the car's red (#E83A3A), as bright as when
        // it could be pressed.
        Rgb fill = pixel(*shot, carRect.min.x + carRect.size().x * 0.12f, carRect.min.y + carRect.size().y * 0.12f);
        EXPECT_GT(fill.r, 200);
        EXPECT_LT(fill.g, 100);
        EXPECT_LT(fill.b, 100);
        Rgb frame = pixel(*shot, carRect.min.x + 2, carRect.center().y);
        EXPECT_GT(frame.r, 220);
        EXPECT_GT(frame.g, 220);
        EXPECT_GT(frame.b, 220);
        // The boat's yellow (#FFD23F) reaches its edge: no frame.
        Rgb boatEdge = pixel(*shot, boatRect.min.x + 2, boatRect.center().y);
        EXPECT_GT(boatEdge.r, 200);
        EXPECT_LT(boatEdge.b, 120);
    }
}

// The road and sky never show through the top bar: its free corners are the bar's own colour
// (#141B2D) in both orientations, while the level label on it still reads white.
TEST_F(RaceHudWindow, TheTopBarIsSolidUnderItsTexts) {
    engine::GameObject* screen = hub().menusList[0].get();
    engine::GameObject* bar = integration::child(screen, {"TopBar"});
    engine::GameObject* level = integration::child(screen, {"LevelLabel"});
    ASSERT_TRUE(bar && level);
    for (Vector2 size : {Vector2{540, 960}, Vector2{960, 540}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)));
        auto shot = engine::testing::captureWindow(world_, int(size.x), int(size.y), 3);
        ASSERT_TRUE(shot);
        const engine::ScreenRect r = engine::layoutOf(*bar, size).rect;
        for (Vector2 corner : {Vector2{r.min.x + 4, r.max.y - 4}, Vector2{r.max.x - 4, r.max.y - 4}}) {
            Rgb c = pixel(*shot, corner.x, corner.y);
            EXPECT_NEAR(c.r, 0x14, 3) << "at " << corner.x << ", " << corner.y;
            EXPECT_NEAR(c.g, 0x1B, 3);
            EXPECT_NEAR(c.b, 0x2D, 3);
        }
        // Some pixel of the label's text is white.
        const engine::ScreenRect text = engine::layoutOf(*level, size).rect;
        int white = 0;
        for (float y = text.min.y; y < text.max.y; y += 1)
            for (float x = text.min.x; x < text.max.x; x += 1) {
                Rgb c = pixel(*shot, x, y);
                if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
            }
        EXPECT_GT(white, 20) << "the level label does not show on the bar";
    }
}

TEST_F(RaceHudWindow, TheResultShowsGoldStarsWonOrLostAndADarkNoThanks) {
    engine::GameObject* result = hub().gameOverMenu.get();
    ASSERT_TRUE(result);
    auto* manager = result->getComponent<game::GameOverMenuManager>();
    engine::GameObject* noThanks = integration::child(result, {"NoThanks"});
    ASSERT_TRUE(manager && noThanks);
    for (bool won : {true, false}) {
        game::MConstants::isPlayerWin = won;
        hub().showMenu(game::MenuNames::GAME_OVER);
        world_.runFrames(150);  // the stars come in one by one
        for (Vector2 size : {Vector2{540, 960}, Vector2{960, 540}}) {
            SCOPED_TRACE(std::string(won ? "won" : "lost") + " on " + std::to_string(int(size.x)) + " x " +
                         std::to_string(int(size.y)));
            auto shot = engine::testing::captureWindow(world_, int(size.x), int(size.y), 3);
            ASSERT_TRUE(shot);
            for (const auto& star : manager->starsList) {
                ASSERT_TRUE(star);
                const Vector2 at = engine::layoutOf(*star, size).rect.center();
                EXPECT_TRUE(goldNear(*shot, at, 4)) << star->name() << " at " << at.x << ", " << at.y;
            }
            const engine::ScreenRect r = engine::layoutOf(*noThanks, size).rect;
            Rgb inside = pixel(*shot, r.min.x + 3, r.center().y);
            EXPECT_LT(inside.r + inside.g + inside.b, 3 * 90) << "No thanks sits on a light box";
        }
        hub().showMenu(game::MenuNames::GAME_PLAY);
        world_.runFrame();
    }
}

}  // namespace
