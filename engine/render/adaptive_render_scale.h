// The 3D view's resolution chosen from the measured frame time: a phone that cannot draw every
// device pixel at the wanted frame rate draws the view at fewer of them (down to `minimum`, a
// fraction of each side), and a fast one climbs back to all of them. The menus and HUD are drawn
// afterwards at the window's full resolution, so they stay sharp whatever the view's scale.
//
// Frame times are smoothed, and the scale moves one step at a time at most every `settleSeconds`
// of play, so one slow frame does not blur the view and a change has time to show its effect.
// A frame far too long to be a drawing frame (a hidden page, a stall) is not counted.
#pragma once

namespace engine {

class AdaptiveRenderScale {
public:
    struct Tuning {
        double targetFrameSeconds = 1.0 / 30.0;
        float minimum = 2.0f / 3.0f;
        float step = 0.05f;
        double settleSeconds = 0.5;
        // Climb back only well inside the budget, so the scale does not swing between two steps.
        double climbBelow = 0.75;  // of the target
    };

    AdaptiveRenderScale() : AdaptiveRenderScale(Tuning{}) {}
    explicit AdaptiveRenderScale(Tuning tuning) : tuning_(tuning) {}

    // One frame's wall-clock time; returns the scale to draw the next frame at.
    float update(double frameSeconds);
    float scale() const { return scale_; }
    double smoothedFrameSeconds() const { return smoothed_; }

private:
    Tuning tuning_;
    float scale_ = 1.0f;
    double smoothed_ = 0;
    double sinceChange_ = 0;
};

}  // namespace engine
