/*
 * Builds a wheel segment as a triangle fan around vertex 0 and derives its middle and direction
 * from the same vertices.
 */
#include "game/ui/wheel_segment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

Triangle::Triangle(int resolution, float radius, float angle, float startAngle) {
    // At least 3 keeps the divisor n - 2 above zero. Resolution 5, angle 90 and start 0 give arc
    // points at 0, 30, 60 and 90 degrees and triangles (0,2,1), (0,3,2), (0,4,3).
    int n = std::max(resolution, 3);
    vertices_.reserve(static_cast<size_t>(n));
    vertices_.push_back({0, 0, 0});
    constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
    for (int k = 0; k <= n - 2; ++k) {
        float phi = (startAngle + static_cast<float>(k) * angle / static_cast<float>(n - 2)) * kRadiansPerDegree;
        vertices_.push_back({std::cos(phi) * radius, std::sin(phi) * radius, 0});
    }
    triangles_.reserve(static_cast<size_t>(3 * (n - 2)));
    for (int k = 2; k <= n - 1; ++k) {
        triangles_.push_back(0);
        triangles_.push_back(k);
        triangles_.push_back(k - 1);
    }
}

engine::Vector3 Triangle::GetCenter() const {
    engine::Vector3 sum{0, 0, 0};
    for (const engine::Vector3& v : vertices_) sum = sum + v;
    return vertices_.empty() ? sum : sum * (1.0f / static_cast<float>(vertices_.size()));
}

engine::Vector3 Triangle::GetCenterDirection() const {
    engine::Vector3 c = GetCenter();
    float length = std::sqrt(engine::Vector3::dot(c, c));
    // A zero radius puts the mean at the origin, where dividing by the length would fail.
    return length > 1e-5f ? c * (1.0f / length) : engine::Vector3{0, 0, 0};
}

}  // namespace game
