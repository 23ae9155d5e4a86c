// A coloured panel, optionally drawn only in part: fillAmount 0..1 of it along the fill method.
// The loading bar and round timers use the fill; a panel is an image at fill 1. It may draw an
// arrow instead of the panel, and a frame around it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"horizontal", "vertical", "radial360"};
        return n;
    }
};

// Where the fill starts. Horizontal: left / right. Vertical: bottom / top. Radial: the edge
// midpoint at bottom, right, top or left, sweeping clockwise unless told otherwise.
enum class FillOrigin {
    Left = 0,
    Right = 1,
    Bottom = 0,
    Top = 1,
    RadialBottom = 0,
    RadialRight = 1,
    RadialTop = 2,
    RadialLeft = 3
};

// What an image draws inside its rect: the whole rect, or an arrow (a shaft and a head) pointing
// the named way, such as a pointer at the button to press.
enum class ImageShape { Rect, ArrowDown, ArrowUp };

template <>
struct EnumNames<ImageShape> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"rect", "arrowDown", "arrowUp"};
        return n;
    }
};

class Image : public Component {
public:
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // a FillOrigin value for the method
    bool fillClockwise = true;
    ImageShape shape = ImageShape::Rect;
    // A frame just inside the rect, drawn over the fill; none while the colour is transparent.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // reference pixels

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    // The filled part of `rect` for the horizontal and vertical methods (the whole rect for
    // radial fills, which draw a pie slice of it instead).
    ScreenRect filledRect(const ScreenRect& rect) const;
    // Radial fills: the swept angle range in radians, screen orientation (0 = pointing right,
    // growing clockwise on screen because y points down).
    void radialSweep(float& startRadians, float& endRadians) const;

    void onFieldsLoaded() override { setFillAmount(fillAmount_); }
    static void reflect(TypeBuilder<Image>& type);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
