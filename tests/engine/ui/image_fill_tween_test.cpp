/*
 * Animates an image's fill amount and checks when it arrives, which clock it follows and how often
 * its completion callback runs. The tests start a tween on an Image, then step the World by frames
 * or seconds and read the fill back. With frames of 0.1 s, ten frames make one real second, and
 * the time scale decides how much game time that is.
 */
#include "engine/ui/image_fill_tween.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(ImageFillTween, ReachesTheTargetAtTheDurationOnItsClock) {
    struct Case {
        const char* name;
        bool realTime;
        float timeScale;
        float fillAtHalf;  // after 1 s of the 2 s tween, in real seconds
        bool doneAfter2s;
    };
    // At half speed, 1 s of real time is 0.5 s of game time, a quarter of the 2 s tween, hence
    // 0.25.
    const Case cases[] = {
        {"game time", false, 1, 0.5f, true},
        {"game time, paused", false, 0, 0, false},
        {"real time, paused", true, 0, 0.5f, true},
        {"game time, half speed", false, 0.5f, 0.25f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.setFrameDuration(0.1f);
        world.time().setTimeScale(c.timeScale);
        Image& image = world.createObject("Bar").addComponent<Image>();
        image.setFillAmount(0);
        int completions = 0;
        ImageFillTween::start(image, 1, 2, c.realTime).onComplete([&] { ++completions; });
        world.runFrames(10);
        EXPECT_NEAR(image.fillAmount(), c.fillAtHalf, 1e-4f);
        world.runFrames(10);
        EXPECT_EQ(completions, c.doneAfter2s ? 1 : 0);
        if (c.doneAfter2s) {
            // Compared exactly: the end value must be the target itself, with no rounding left
            // over from summing frames.
            EXPECT_EQ(image.fillAmount(), 1.0f);
        }
        // Now 50 frames, or 5 s, have run. The half-speed case has had 2.5 s of game time and must
        // be done as well.
        world.runFrames(30);
        if (c.timeScale > 0 || c.realTime) {
            EXPECT_EQ(completions, 1) << "completes exactly once";
        }
    }
}

TEST(ImageFillTween, RestartReplacesTheRunningTweenAndZeroDurationSnaps) {
    World world;
    world.setFrameDuration(0.1f);
    Image& image = world.createObject("Bar").addComponent<Image>();
    image.setFillAmount(1);
    int first = 0, second = 0;
    ImageFillTween::start(image, 0, 1).onComplete([&] { ++first; });
    // Stops the first tween halfway, after 0.5 s of its 1 s.
    world.runFrames(5);
    // The callback is attached after start returns, yet must still run for a duration of zero.
    ImageFillTween::start(image, 1, 0).onComplete([&] { ++second; });
    world.runFrame();
    // Another 2 s, long enough for the first tween to finish and call back if it were still
    // running.
    world.runFrames(20);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(image.gameObject().getComponents<ImageFillTween>().size(), 1u);
}

TEST(ImageFillTween, TargetsOutsideTheFillRangeAreClamped) {
    World world;
    Image& image = world.createObject("Bar").addComponent<Image>();
    image.setFillAmount(0.5f);
    ImageFillTween::start(image, 3, 0.1f);
    world.runSeconds(1);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-2);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace engine
