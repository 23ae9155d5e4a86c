// A value between minValue and maxValue shown as a filled track with a handle. Setting the
// value clamps it (and rounds it with wholeNumbers); a change calls onValueChanged with the new
// value as a float. A press on an interactable slider sets the value from where it landed.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
        return n;
    }
};

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Color trackColor{0.25f, 0.25f, 0.25f, 1};
    Color fillColor{0.3f, 0.7f, 1, 1};
    Color handleColor = Color::white();
    // The part of the slider's height its track and fill are drawn in, centred (the handle takes
    // the whole height): a tall slider is easy to press and still reads as a thin bar.
    float trackThickness = 1;
    std::vector<UiBinding> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);               // clamps, rounds, notifies on a change
    void setValueWithoutNotify(float v);  // clamps and rounds only
    // 0..1 position of the value between the ends.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(lerp(minValue, maxValue, clamp01(t))); }
    // The value a press at `point` on a slider laid out at `rect` sets.
    float valueAt(Vector2 point, const ScreenRect& rect) const;

    void SetValue(float v) { setValue(v); }
    void onFieldsLoaded() override { setValueWithoutNotify(value_); }
    void checkNames() const override { checkBindings(onValueChanged, "onValueChanged"); }
    static void reflect(TypeBuilder<Slider>& type);

private:
    float constrained(float v) const;
    float value_ = 0;
};

}  // namespace engine
