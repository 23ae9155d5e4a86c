/*
 * Works out the canvas scale and exposes its settings through reflection.
 */
#include "engine/ui/canvas.h"

#include <cmath>

namespace engine {

float Canvas::scaleFactor(Vector2 screenSize) const {
    // Keeps zero and negative sizes out of the division and the logarithm.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    // For 1080 x 960 at match 0.5 the logs are 1 and 0, giving 2^0.5, about 1.41.
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

void Canvas::reflect(TypeBuilder<Canvas>& type) {
    type.field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
