// One segment of the reward wheel: the designer's settings (TriangleData) and the fan of
// triangles that draws it (Triangle), centred on the wheel's middle in its local XY plane.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace game {

struct TriangleData {
    float anglePercent = 0;  // share of the wheel's total angle, in percent
    engine::Color color = engine::Color::white();
    engine::Color textColor = engine::Color::white();  // kept for the designer; not used
    int multiplier = 1;

    static void reflect(engine::FieldList<TriangleData>& fields) {
        fields.field("anglePercent", &TriangleData::anglePercent)
            .field("color", &TriangleData::color)
            .field("textColor", &TriangleData::textColor)
            .field("multiplier", &TriangleData::multiplier);
    }
};

class Triangle {
public:
    // At least 3 vertices: the centre, then arc points from startAngle to startAngle + angle
    // (degrees, counterclockwise from +X), the first and last exactly on the segment's ends.
    Triangle(int resolution, float radius, float angle, float startAngle);

    const std::vector<engine::Vector3>& GetVertices() const { return vertices_; }
    const std::vector<int>& GetTriangles() const { return triangles_; }
    // The mean of the vertices, and its direction (zero when it is about zero).
    engine::Vector3 GetCenter() const;
    engine::Vector3 GetCenterDirection() const;

private:
    std::vector<engine::Vector3> vertices_;
    std::vector<int> triangles_;
};

}  // namespace game
