/*
 * Moves one image's fill from the value it has at the start to a target, a step per update, and
 * stops when the time is up or the image is gone.
 */
#include "engine/ui/image_fill_tween.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

ImageFillTween& ImageFillTween::start(Image& image, float target, float durationSeconds, bool useRealTime) {
    ImageFillTween* tween = image.gameObject().getComponent<ImageFillTween>();
    // Reusing the component is what makes a new start replace the running one: every field is
    // overwritten, the old callback included.
    if (!tween) tween = &image.gameObject().addComponent<ImageFillTween>();
    tween->image_ = &image;
    tween->from_ = image.fillAmount();
    tween->target_ = clamp01(target);
    tween->duration_ = durationSeconds > 0 ? durationSeconds : 0;
    tween->elapsed_ = 0;
    tween->useRealTime_ = useRealTime;
    tween->running_ = true;
    tween->onComplete_ = nullptr;
    return *tween;
}

void ImageFillTween::update() {
    if (!running_) return;
    Image* image = image_.get();
    if (!image) {
        running_ = false;
        return;
    }
    const Time& time = world().time();
    elapsed_ += useRealTime_ ? time.unscaledDeltaTime() : time.deltaTime();
    // A duration of 0 fails this test, so nothing divides by zero. From 0.2 to 1.0 over 2 s, 0.5 s
    // in gives 0.4.
    if (elapsed_ < duration_) {
        image->setFillAmount(lerp(from_, target_, elapsed_ / duration_));
        return;
    }
    image->setFillAmount(target_);
    running_ = false;
    // Moved out first: the callback may start the next tween on this same component.
    std::function<void()> callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback) callback();
}

}  // namespace engine
