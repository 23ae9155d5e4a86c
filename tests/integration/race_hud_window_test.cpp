// The race screen drawn in a real window, portrait and landscape: the current form's button keeps
// its own colour inside a white frame (the selected look, not the greyed one of a disabled
// button), and the other shown button has no frame.
#include <gtest/gtest.h>

#include <string>

#include "app/brannock/component_libraries.h"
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

TEST_F(RaceHudWindow, TheCurrentFormKeepsItsColourInsideAWhiteFrameOnBothScreens) {
    ASSERT_GE(hub().gameplaybtn.size(), 4u);
    engine::GameObject& car = hub().gameplaybtn[3]->gameObject();   // the starting form, current
    engine::GameObject& boat = hub().gameplaybtn[2]->gameObject();  // shown beside it on level 1
    ASSERT_FALSE(hub().gameplaybtn[3]->interactable);
    ASSERT_TRUE(boat.activeInHierarchy());
    for (Vector2 size : {Vector2{540, 960}, Vector2{960, 540}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + " x " + std::to_string(int(size.y)));
        auto shot = engine::testing::captureWindow(world_, int(size.x), int(size.y), 3);
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width, int(size.x));
        const engine::ScreenRect carRect = engine::layoutOf(car, size).rect;
        const engine::ScreenRect boatRect = engine::layoutOf(boat, size).rect;
        // Above the caption: the car's red (#E83A3A), as bright as when it could be pressed.
        Rgb fill = pixel(*shot, carRect.center().x, carRect.min.y + carRect.size().y * 0.2f);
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

}  // namespace
