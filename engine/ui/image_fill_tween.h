// Moves an image's fill amount in a straight line from where it is to a target over a
// duration, on game time or (useRealTime) on real time, which keeps going at time scale 0. At
// the end the fill is exactly the target and the completion callback runs once.
//
//   ImageFillTween::start(loadingBar, 1.0f, 3.0f).onComplete([] { ... });
//
// The tween lives on the image's object; starting another one on the same image replaces it.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/image.h"

namespace engine {

class ImageFillTween : public Component {
public:
    static ImageFillTween& start(Image& image, float target, float durationSeconds, bool useRealTime = false);

    ImageFillTween& onComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    bool running() const { return running_; }
    void cancel() { running_ = false; }

    void update() override;

    static void reflect(TypeBuilder<ImageFillTween>& type) {
        type.field("target", &ImageFillTween::target_)
            .field("duration", &ImageFillTween::duration_)
            .field("useRealTime", &ImageFillTween::useRealTime_);
    }

private:
    Handle<Image> image_;
    float from_ = 0;
    float target_ = 1;
    float duration_ = 0;
    float elapsed_ = 0;
    bool useRealTime_ = false;
    bool running_ = false;
    std::function<void()> onComplete_;
};

}  // namespace engine
