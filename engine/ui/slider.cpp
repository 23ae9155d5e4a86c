/*
 * Holds a number within a range and converts between it, its 0..1 position and a point on the
 * drawn track. Both setters and valueAt pass through the same constraint, and only setValue
 * notifies the bindings.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace engine {

float Slider::constrained(float v) const {
    // std::clamp would let NaN through, and NaN never equals itself, so setValue would see a
    // change every time.
    if (std::isnan(v)) v = minValue;
    // The ends may be given in reverse, but std::clamp needs low <= high.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float next = constrained(v);
    if (next == value_) return;
    // Stored before notifying, so a called operation reads the new value, and one that sets the
    // same value again stops at the check above.
    value_ = next;
    invokeAll(onValueChanged, Value(value_));
}

void Slider::setValueWithoutNotify(float v) { value_ = constrained(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

// With x from 100 to 300, left to right, a press at 250 gives t = 0.75; in a range of 0 to 10 that
// is 7.5, or 8 with wholeNumbers. Screen y grows downwards, hence max.y for BottomToTop.
float Slider::valueAt(Vector2 point, const ScreenRect& rect) const {
    Vector2 size = rect.size();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight: t = size.x > 0 ? (point.x - rect.min.x) / size.x : 0; break;
        case SliderDirection::RightToLeft: t = size.x > 0 ? (rect.max.x - point.x) / size.x : 0; break;
        case SliderDirection::BottomToTop: t = size.y > 0 ? (rect.max.y - point.y) / size.y : 0; break;
        case SliderDirection::TopToBottom: t = size.y > 0 ? (point.y - rect.min.y) / size.y : 0; break;
    }
    return constrained(lerp(minValue, maxValue, clamp01(t)));
}

void Slider::reflect(TypeBuilder<Slider>& type) {
    type.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .field("direction", &Slider::direction)
        .field("trackColor", &Slider::trackColor)
        .field("fillColor", &Slider::fillColor)
        .field("handleColor", &Slider::handleColor)
        .field("trackThickness", &Slider::trackThickness)
        .field("onValueChanged", &Slider::onValueChanged)
        .operation("SetValue", &Slider::SetValue);
}

}  // namespace engine
