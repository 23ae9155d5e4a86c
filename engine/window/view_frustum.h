// The volume a camera sees, as six planes taken from its view-projection matrix (clip space
// -w <= x, y, z <= w). Lets the renderer skip objects that cannot reach a single pixel.
#pragma once

#include <array>

#include "engine/core/math.h"
#include "engine/render/matrix4.h"

namespace engine {

class ViewFrustum {
public:
    explicit ViewFrustum(const Matrix4& viewProjection);

    // False only when the whole sphere lies outside; a sphere touching the volume is kept.
    bool mayContain(Vector3 center, float radius) const;

private:
    struct Plane {
        Vector3 normal;  // unit length, pointing into the volume
        float offset;    // normal . p + offset >= 0 inside
    };
    std::array<Plane, 6> planes_;
};

// Radius of the sphere about its origin that holds a primitive mesh at unit scale.
float primitiveBoundingRadius();
// The largest factor by which a model matrix stretches any direction (its longest column).
float largestScale(const Matrix4& model);

}  // namespace engine
