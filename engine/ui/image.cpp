/*
 * Works out which part of an image a fill amount covers, as a cut rectangle for straight fills or
 * a pair of angles for radial ones, and exposes the settings through reflection.
 */
#include "engine/ui/image.h"

namespace engine {

ScreenRect Image::filledRect(const ScreenRect& rect) const {
    ScreenRect filled = rect;
    Vector2 size = rect.size();
    if (fillMethod == FillMethod::Horizontal) {
        // With x from 100 to 300 and an amount of 0.25, a right origin keeps 250 to 300 and any
        // other 100 to 150.
        if (fillOrigin == static_cast<int>(FillOrigin::Right))
            filled.min.x = rect.max.x - size.x * fillAmount_;
        else
            filled.max.x = rect.min.x + size.x * fillAmount_;
    } else if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == static_cast<int>(FillOrigin::Top))
            filled.max.y = rect.min.y + size.y * fillAmount_;
        else
            filled.min.y = rect.max.y - size.y * fillAmount_;
    }
    // Other fill methods get the whole rectangle back.
    return filled;
}

void Image::radialSweep(float& startRadians, float& endRadians) const {
    // Screen angles: 0 right, pi/2 down (y grows downwards), pi left, 3pi/2 up.
    static const float originAngles[4] = {kPi / 2, 0, 3 * kPi / 2, kPi};
    // An origin outside 0 to 3 takes the nearest valid entry.
    startRadians = originAngles[std::clamp(fillOrigin, 0, 3)];
    float sweep = 2 * kPi * fillAmount_;
    // Clockwise on screen is increasing angle when y points down.
    endRadians = fillClockwise ? startRadians + sweep : startRadians - sweep;
}

void Image::reflect(TypeBuilder<Image>& type) {
    type.field("color", &Image::color)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("shape", &Image::shape)
        .field("outlineColor", &Image::outlineColor)
        .field("outlineWidth", &Image::outlineWidth);
}

}  // namespace engine
