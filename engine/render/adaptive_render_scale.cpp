/*
 * Smooths the usable frame times and, once the settle time has passed, compares the average with
 * two thresholds to step the scale.
 */
#include "engine/render/adaptive_render_scale.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kStallSeconds = 0.25;
constexpr double kSmoothing = 0.1;  // weight of the newest frame
}  // namespace

float AdaptiveRenderScale::update(double frameSeconds) {
    if (frameSeconds <= 0 || frameSeconds > kStallSeconds) return scale_;
    // Zero means no sample yet; after 0.020, a 0.040 frame gives 0.022.
    smoothed_ = smoothed_ == 0 ? frameSeconds : smoothed_ + (frameSeconds - smoothed_) * kSmoothing;
    sinceChange_ += frameSeconds;
    if (sinceChange_ < tuning_.settleSeconds) return scale_;
    float next = scale_;
    if (smoothed_ > tuning_.targetFrameSeconds)
        next = std::max(tuning_.minimum, scale_ - tuning_.step);
    else if (smoothed_ < tuning_.targetFrameSeconds * tuning_.climbBelow)
        next = std::min(1.0f, scale_ + tuning_.step);
    // At a limit nothing changes and the timer keeps running, so a later step back needs no new
    // wait.
    if (next != scale_) {
        scale_ = next;
        sinceChange_ = 0;
    }
    return scale_;
}

}  // namespace engine
