/*
 * Works out how many screen pixels one reference pixel covers on a given screen, and registers the
 * canvas's designer fields.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 Canvas::referenceFor(Vector2 screenSize) const {
    Vector2 reference = referenceResolution;
    bool screenLandscape = screenSize.x > screenSize.y, referenceLandscape = reference.x > reference.y;
    if (fitScreen && screenLandscape != referenceLandscape) std::swap(reference.x, reference.y);
    return reference;
}

float Canvas::scaleFactor(Vector2 screenSize) const {
    // Sizes of zero or less would break the divisions and logarithms below, so they give a scale
    // of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1;
    Vector2 reference = referenceFor(screenSize);
    if (fitScreen) return std::min(screenSize.x / reference.x, screenSize.y / reference.y);
    float logWidth = std::log2(screenSize.x / reference.x);
    float logHeight = std::log2(screenSize.y / reference.y);
    // With ratios 4 and 1 the logs are 2 and 0; a match of 0.5 gives 1 and so a scale of 2, where
    // a plain average would give 2.5.
    return std::exp2(lerp(logWidth, logHeight, clamp01(matchWidthOrHeight)));
}

void Canvas::reflect(TypeBuilder<Canvas>& type) {
    type.field("sortOrder", &Canvas::sortOrder)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("fitScreen", &Canvas::fitScreen);
}

}  // namespace engine
