// The geometry of one collider in its object's local frame, before the object's scale.
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

struct ShapeDescription {
    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float height = 2.0f;                    // capsule, end to end
    int axis = 1;                           // capsule: 0 x, 1 y, 2 z

    // The same shape under an object scale (absolute values; capsules keep their round section).
    ShapeDescription scaled(Vector3 scale) const;
    bool operator==(const ShapeDescription&) const = default;
};

}  // namespace engine
