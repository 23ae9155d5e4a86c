#include "engine/window/view_frustum.h"

#include <algorithm>
#include <cmath>

namespace engine {

ViewFrustum::ViewFrustum(const Matrix4& m) {
    // Each plane is the last row of the matrix plus or minus one of the first three rows.
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            float sign = side == 0 ? 1.0f : -1.0f;
            Vector3 n{m.at(3, 0) + sign * m.at(axis, 0), m.at(3, 1) + sign * m.at(axis, 1),
                      m.at(3, 2) + sign * m.at(axis, 2)};
            float d = m.at(3, 3) + sign * m.at(axis, 3);
            float length = n.length();
            if (length > 0) {
                n = n / length;
                d /= length;
            }
            planes_[static_cast<size_t>(axis * 2 + side)] = {n, d};
        }
}

bool ViewFrustum::mayContain(Vector3 center, float radius) const {
    for (const Plane& plane : planes_)
        if (Vector3::dot(plane.normal, center) + plane.offset < -radius) return false;
    return true;
}

float primitiveBoundingRadius() { return 0.8660254f; }  // half the unit cube's diagonal

float largestScale(const Matrix4& model) {
    float longest = 0;
    for (int column = 0; column < 3; ++column) {
        Vector3 axis{model.at(0, column), model.at(1, column), model.at(2, column)};
        longest = std::max(longest, axis.length());
    }
    return longest;
}

}  // namespace engine
