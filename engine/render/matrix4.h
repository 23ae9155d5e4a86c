// A 4x4 matrix for drawing: column-major (element (row, column) at m[column * 4 + row]), as
// OpenGL reads it. Built from the runtime's left-handed, y-up, z-forward conventions.
#pragma once

#include <array>

#include "engine/core/math.h"

namespace engine {

struct Matrix4 {
    std::array<float, 16> m{};

    static Matrix4 identity();
    // Translation * rotation * scale.
    static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);
    // The inverse of a camera's pose (no scale): world to view space, view looking along +z.
    static Matrix4 view(Vector3 cameraPosition, Quaternion cameraRotation);
    // Left-handed perspective: view-space z in [near, far] maps to clip depth [-1, 1].
    static Matrix4 perspective(float verticalFieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

    float at(int row, int column) const { return m[column * 4 + row]; }
    float& at(int row, int column) { return m[column * 4 + row]; }
    Matrix4 operator*(const Matrix4& other) const;
    // Applies the matrix to (p, 1) and divides by w.
    Vector3 transformPoint(Vector3 p) const;
};

}  // namespace engine
