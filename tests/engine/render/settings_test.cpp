/*
 * Checks settings that live behind static calls: quality levels, fog and skybox, key state and the
 * frame-rate target. No settings object is created, so a value set by one test is still in force
 * for tests that run later in the same process. The quality test therefore ends on level 3, the
 * fog test ends with reset(), and the input test starts with one.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/input_state.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {

TEST(QualitySettings, SwitchesBetweenTheFastAndTheBestLevelAndClampsTheRest) {
    QualitySettings::setQualityLevel(0);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_LT(QualitySettings::current().renderScale, 1.0f);
    EXPECT_FALSE(QualitySettings::current().fog);
    EXPECT_EQ(QualitySettings::current().edgeSmoothing, 0);

    QualitySettings::setQualityLevel(3);
    EXPECT_EQ(QualitySettings::current().renderScale, 1.0f);
    EXPECT_TRUE(QualitySettings::current().fog);
    EXPECT_GT(QualitySettings::current().edgeSmoothing, 0);
    EXPECT_EQ(QualitySettings::names().size(), 4u);

    // The capture has to exist before the out-of-range calls, because the message for -2 is looked
    // up in it.
    LogCapture log;
    // Four names mean levels 0 to 3, so 7 lands on 3 and -2 on 0.
    QualitySettings::setQualityLevel(7);
    EXPECT_EQ(QualitySettings::qualityLevel(), 3);
    QualitySettings::setQualityLevel(-2);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_TRUE(log.contains("Quality level -2 does not exist; using 0"));
    QualitySettings::setQualityLevel(3);
}

TEST(RenderSettings, FogRangeStaysUsableAndResetRestoresDefaults) {
    // The end (20) lies before the start (50). The test fixes no corrected values, just that the
    // end comes out greater.
    RenderSettings::setFogDistances(50, 20);
    EXPECT_GT(RenderSettings::fogEndDistance(), RenderSettings::fogStartDistance());
    RenderSettings::setFog(true);
    RenderSettings::setSkybox(std::make_shared<Material>());
    RenderSettings::reset();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST(Input, PressAndReleaseLastOneFrameWhileHeldKeysStay) {
    Input::reset();
    // Opens a frame before the key event, since presses and releases are counted per frame.
    Input::beginFrame();
    Input::setKey(Key::Space, true);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));

    Input::beginFrame();
    Input::setKey(Key::Space, true);  // key repeat from the window
    // The key was already down, so the repeated event is no new press.
    EXPECT_FALSE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));

    Input::beginFrame();
    Input::setKey(Key::Space, false);
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyUp(Key::Space));

    EXPECT_FALSE(Input::getKey(static_cast<Key>(99)));
    Input::setKey(static_cast<Key>(99), true);  // ignored, no crash
    Application::setTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Zero is not stored as given but reads back as -1.
    Application::setTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}

}  // namespace
}  // namespace engine
