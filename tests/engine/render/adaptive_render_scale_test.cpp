#include "engine/render/adaptive_render_scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Feeds `seconds` of frames of one length and returns the scale after them.
float play(AdaptiveRenderScale& scale, double frameSeconds, double seconds) {
    for (double t = 0; t < seconds; t += frameSeconds) scale.update(frameSeconds);
    return scale.scale();
}

TEST(AdaptiveRenderScale, SlowFramesLowerTheScaleStepByStepToItsFloorAndFastOnesRaiseItBack) {
    AdaptiveRenderScale scale;
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
    EXPECT_FLOAT_EQ(play(scale, 1.0 / 60, 5), 1.0f) << "fast frames keep every pixel";

    // At 20 fps: one step per half second of play, no faster.
    const float afterOneStep = play(scale, 0.05, 0.6);
    EXPECT_NEAR(afterOneStep, 0.95f, 1e-4f);
    EXPECT_NEAR(play(scale, 0.05, 0.2), 0.95f, 1e-4f) << "the last change has not settled yet";
    EXPECT_NEAR(play(scale, 0.05, 10), 2.0f / 3.0f, 1e-4f) << "never below the floor";

    // Within the budget but not well inside it: the scale holds.
    EXPECT_NEAR(play(scale, 0.03, 5), 2.0f / 3.0f, 1e-4f);
    // Well inside it: back up to every pixel, and no further.
    EXPECT_FLOAT_EQ(play(scale, 1.0 / 60, 10), 1.0f);
}

TEST(AdaptiveRenderScale, StallsAndNonsenseTimesAreNotFrames) {
    struct Case {
        std::string name;
        double frameSeconds;
    };
    const std::vector<Case> cases = {
        {"a hidden page's gap", 3.0}, {"a stall", 0.3}, {"no time", 0.0}, {"backwards", -0.1}};
    for (const Case& c : cases) {
        AdaptiveRenderScale scale;
        for (int i = 0; i < 100; ++i) scale.update(c.frameSeconds);
        EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << c.name;
        EXPECT_EQ(scale.smoothedFrameSeconds(), 0.0) << c.name;
    }
}

TEST(AdaptiveRenderScale, OneSlowFrameAmongFastOnesDoesNotBlurTheView) {
    AdaptiveRenderScale scale;
    for (int i = 0; i < 600; ++i) scale.update(i % 60 == 0 ? 0.2 : 1.0 / 60);
    EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace engine
