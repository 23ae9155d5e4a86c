/*
 * Builds the transforms for drawing and combines them. Vectors are treated as columns, so in a * b
 * the right-hand matrix acts first, and projection * view * model carries an object-space point to
 * clip space. The perspective matrix moves depth into w, and transformPoint then divides by it.
 */
#include "engine/render/matrix4.h"

#include <cmath>

namespace engine {

Matrix4 Matrix4::identity() {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
    return r;
}

// The first three columns are the rotated unit axes, each stretched by its own scale, so scaling
// acts along the object's axes and not the world's.
Matrix4 Matrix4::trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    Vector3 axes[3] = {rotation * Vector3::right() * scale.x, rotation * Vector3::up() * scale.y,
                       rotation * Vector3::forward() * scale.z};
    Matrix4 r = identity();
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = axes[c].x;
        r.at(1, c) = axes[c].y;
        r.at(2, c) = axes[c].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

Matrix4 Matrix4::view(Vector3 cameraPosition, Quaternion cameraRotation) {
    // Rows are the camera's axes: the transpose of its rotation, then the moved origin.
    Vector3 axes[3] = {cameraRotation * Vector3::right(), cameraRotation * Vector3::up(),
                       cameraRotation * Vector3::forward()};
    Matrix4 r = identity();
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        // Moves the camera to the origin: for an unrotated camera at (0, 0, -10) the z entry is
        // 10, so the world origin lies 10 in front.
        r.at(row, 3) = -Vector3::dot(axes[row], cameraPosition);
    }
    return r;
}

// Needs a nonzero aspect and different near and far planes, since both are divided by. A 90 degree
// field of view gives f = 1.
Matrix4 Matrix4::perspective(float verticalFieldOfViewDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(verticalFieldOfViewDegrees * kDegreesToRadians * 0.5f);
    Matrix4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 this entry is 2 and the next is -3: z = 1 gives (2 - 3) / 1 = -1, and
    // z = 3 gives (6 - 3) / 3 = 1.
    r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    // Copies view-space z into w; the bottom-right entry stays 0, unlike in the other matrices.
    r.at(3, 2) = 1.0f;
    return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.at(row, c) = sum;
        }
    return r;
}

Vector3 Matrix4::transformPoint(Vector3 p) const {
    float v[4] = {p.x, p.y, p.z, 1};
    float out[4] = {};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * v[k];
    // A w within 1e-12 of zero, as for a point in the camera's own plane, is replaced to avoid
    // dividing by zero.
    float w = std::fabs(out[3]) > 1e-12f ? out[3] : 1e-12f;
    return {out[0] / w, out[1] / w, out[2] / w};
}

}  // namespace engine
