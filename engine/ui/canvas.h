// The root of one screen of widgets. Layout is authored at a reference resolution (540 x 960,
// portrait) and scaled to the real screen; canvases with a higher sortOrder draw on top and
// take presses first.
//
// With fitScreen on, the reference turns with the screen (960 x 540 on a landscape screen) and
// the scale is the largest at which the whole reference area is on screen: a taller phone gains
// height, a wider window gains width, and nothing authored inside the reference is ever cut off.
// Without it the scale blends the width's and the height's ratios (matchWidthOrHeight).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class Canvas : public Component {
public:
    int sortOrder = 0;
    Vector2 referenceResolution{540, 960};
    // 0 scales with the width, 1 with the height, in between a blend (on a log scale).
    float matchWidthOrHeight = 0.5f;
    bool fitScreen = false;

    // Screen pixels per reference pixel for a screen of this size.
    float scaleFactor(Vector2 screenSize) const;
    // The reference resolution as it stands on this screen: turned on a landscape screen when
    // the canvas fits the screen.
    Vector2 referenceFor(Vector2 screenSize) const;

    static void reflect(TypeBuilder<Canvas>& type);
};

}  // namespace engine
